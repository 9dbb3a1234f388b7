// MIDI ports that live inside the process. Tests plug and unplug ports, feed short messages
// into input ports, read back what was sent to output ports and make the next call of a kind
// fail. Feeding and plugging call the callbacks on the caller's thread.
#pragma once

#include "platform/midi/MidiInputRouter.h"
#include "platform/midi/MidiService.h"

#include <map>
#include <mutex>
#include <optional>
#include <variant>

namespace platform {

// What an output port was sent: a packed short message, or the bytes of a System Exclusive one.
using SentMidiMessage = std::variant<std::uint32_t, std::vector<std::uint8_t>>;

// The calls a test can make fail.
enum class VirtualMidiCall { OpenInput, Start, Close, OpenOutput, Send };

class VirtualMidiService final : public MidiService {
public:
    using PortId = int;

    VirtualMidiService() = default;
    VirtualMidiService(const VirtualMidiService&) = delete;
    VirtualMidiService& operator=(const VirtualMidiService&) = delete;

    std::vector<MidiPortInfo> ListPorts(MidiDirection direction) override;
    MidiResult OpenInput(int index, MidiShortMessageCallback callback, std::unique_ptr<MidiInput>& opened) override;
    MidiResult OpenOutput(int index, std::unique_ptr<MidiOutput>& opened) override;
    void SetDeviceChangeCallback(MidiDeviceChangeCallback callback) override;
    std::string UnavailableReason() const override;

    // Test control. A plugged port is listed after the ports plugged before it and reported
    // as arrived; an unplugged one is no longer listed, gets no messages and is reported as left.
    PortId Plug(MidiDirection direction, MidiPortInfo info);
    void Unplug(PortId port);
    // Delivers the message to the input opened on the port, when it is started.
    void Feed(PortId port, std::uint32_t message);
    // Everything sent to the output port, oldest first.
    std::vector<SentMidiMessage> Sent(PortId port) const;
    // The next call of that kind fails with the text and changes nothing.
    void FailNext(VirtualMidiCall call, std::string text);
    // From now on the service is a machine's MIDI system that cannot be used, for that reason:
    // it lists no ports.
    void MakeUnavailable(std::string reason);

private:
    class Input;
    class Output;

    struct Port {
        MidiDirection direction;
        MidiPortInfo info;
        bool plugged = true;
        std::vector<SentMidiMessage> sent;
    };

    // The plugged port at that index of its direction's list, or null.
    Port* FindPlugged(MidiDirection direction, int index, PortId* id);
    std::optional<MidiResult> TakeFailure(VirtualMidiCall call);
    MidiResult Record(PortId port, SentMidiMessage message);

    mutable std::mutex m_lock;
    std::map<PortId, Port> m_ports;  // in plug order
    PortId m_nextPort = 1;
    std::map<VirtualMidiCall, std::string> m_failures;
    std::string m_unavailableReason;
    MidiInputRouter m_router;
};

}  // namespace platform
