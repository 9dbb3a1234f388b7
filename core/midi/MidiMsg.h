// MIDI messages as the engine passes them around: the abstract message and the short message
// of up to three bytes (status, data 1, data 2) packed into one 32-bit value.
#pragma once

#include <bit>
#include <cstdint>

namespace midi {

class CMIDIMsg {
public:
    virtual ~CMIDIMsg() = default;
    virtual std::uint32_t GetLength() const = 0;
    virtual const std::uint8_t* GetData() const = 0;

    std::uint32_t timestamp = 0;
};

class CShortMsg : public CMIDIMsg {
public:
    // message: status | data1 << 8 | data2 << 16, as input ports deliver it.
    explicit CShortMsg(std::uint32_t message, std::uint32_t timestamp = 0);

    std::uint32_t GetLength() const override { return 3; }
    // The status byte, then the two data bytes.
    const std::uint8_t* GetData() const override;

    std::uint32_t message = 0;
    std::int32_t data = 0;  // data1 | data2 << 8
};

}  // namespace midi
