// The MIDI ports of this machine: listing them, reading short messages from input ports,
// writing short and System Exclusive messages to output ports, and hearing when ports come
// and go. The program uses the ALSA sequencer; tests use an in-process virtual backend.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class MidiBackend { Alsa, Virtual };

enum class MidiDirection { Input, Output };

// One port as the service lists it. productId and vendorId stay the same when the device is
// unplugged and plugged in again (the USB ids of the device the port belongs to, 0 for ports
// of no USB device); portNumber is the port's number within its device, the same for the
// input and the output side of one port of a controller.
struct MidiPortInfo {
    std::string name;
    std::uint16_t productId = 0;
    std::uint16_t vendorId = 0;
    std::uint32_t portNumber = 0;

    bool operator==(const MidiPortInfo&) const = default;
};

// The outcome of a MIDI call: success, or a failure with a text that says what went wrong.
class [[nodiscard]] MidiResult {
public:
    MidiResult() = default;
    static MidiResult Failure(std::string text);

    bool Succeeded() const { return !m_failed; }
    const std::string& ErrorText() const { return m_errorText; }

private:
    bool m_failed = false;
    std::string m_errorText;
};

// A packed short message (status | data1 << 8 | data2 << 16) as it came from the port, and
// the milliseconds since the port was started.
using MidiShortMessageCallback = std::function<void(std::uint32_t message, std::uint32_t timestamp)>;

// Arrived and Left are a port appearing and going away; Changed is a port whose name or
// abilities changed. One plugged device usually brings several of them.
enum class MidiDeviceChange { Arrived, Left, Changed };
using MidiDeviceChangeCallback = std::function<void(MidiDeviceChange change)>;

// An open input port. It delivers nothing until started. Once Reset or Close returned, its
// callback is neither running nor called again (until the next Start). Destroying an open
// port closes it. System Exclusive input is not delivered.
class MidiInput {
public:
    virtual ~MidiInput() = default;
    virtual MidiResult Start() = 0;
    // Stops delivery and drops whatever was still on its way.
    virtual MidiResult Reset() = 0;
    // On failure the port stays open.
    virtual MidiResult Close() = 0;
};

// An open output port; destroying it closes it.
class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    virtual MidiResult SendShortMessage(std::uint32_t message) = 0;
    // Sends exactly the bytes given as one message; gives up with a failure when the port has
    // not taken them within a bounded time.
    virtual MidiResult SendSysEx(std::span<const std::uint8_t> bytes) = 0;
};

// Callbacks run on a thread of the service (the virtual backend calls them on the thread that
// feeds it): they must only hand the event on, never call back into the service or block.
// Ports must be destroyed before the service.
class MidiService {
public:
    virtual ~MidiService() = default;

    // The current ports of one direction, in a stable order; a port's index in this list is the
    // number OpenInput and OpenOutput take, for as long as no port comes or goes.
    virtual std::vector<MidiPortInfo> ListPorts(MidiDirection direction) = 0;

    virtual MidiResult OpenInput(int index, MidiShortMessageCallback callback, std::unique_ptr<MidiInput>& opened) = 0;
    virtual MidiResult OpenOutput(int index, std::unique_ptr<MidiOutput>& opened) = 0;

    // Replaces the callback; an empty one stops the reports. Once this returned, the old
    // callback is neither running nor called again.
    virtual void SetDeviceChangeCallback(MidiDeviceChangeCallback callback) = 0;

    // Why the machine's MIDI system cannot be used, and what the user can do about it; empty
    // when it can. A service that cannot be used lists no ports.
    virtual std::string UnavailableReason() const = 0;
};

// The backend named by PADWRIGHT_MIDI_BACKEND ("virtual"), else ALSA.
MidiBackend MidiBackendFromEnvironment();

// Never fails: an ALSA service that cannot reach a sequencer works with no ports.
std::unique_ptr<MidiService> CreateMidiService(MidiBackend backend);

// Number of bytes in a short message that begins with this status byte; 0 for a byte that
// begins none (a data byte, or the start or end of a System Exclusive message).
int ShortMessageLength(std::uint8_t status);

// What every backend refuses to send: a short message that begins with no status byte, and a
// System Exclusive message without bytes.
MidiResult CheckShortMessage(std::uint32_t message);
MidiResult CheckSysEx(std::span<const std::uint8_t> bytes);

}  // namespace platform
