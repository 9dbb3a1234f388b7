#include "core/midi/MidiMsg.h"

namespace midi {

// The packed value's bytes are the message's bytes only in little-endian memory.
static_assert(std::endian::native == std::endian::little);

CShortMsg::CShortMsg(std::uint32_t message, std::uint32_t timestamp) : message(message)
{
    this->timestamp = timestamp;
    data = static_cast<std::int32_t>((message >> 8) & 0xFFFF);
}

const std::uint8_t* CShortMsg::GetData() const
{
    return reinterpret_cast<const std::uint8_t*>(&message);
}

}  // namespace midi
