// One MIDI input port of the engine. Device management opens it on a port number, gives it a
// receiver and starts it; from then on every short message of the port goes to the receiver
// together with the port number. Failures are thrown as CMIDIInException with the MIDI
// system's text.
#pragma once

#include "core/midi/MidiInException.h"
#include "platform/midi/MidiService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace midi {

class CMIDIInDevice {
public:
    enum class State : std::int32_t { Closed = 0, Open = 1, Started = 2 };

    // Runs on the MIDI service's thread: the main dialog passes a function that only posts
    // WM_MIDI_SHORT_MESSAGE (wParam = message, lParam = deviceIndex) and drops the message
    // once its window is gone.
    using Receiver = std::function<void(std::uint32_t message, std::int32_t deviceIndex)>;

    // The service must outlive the port.
    explicit CMIDIInDevice(platform::MidiService& service);
    ~CMIDIInDevice();
    CMIDIInDevice(const CMIDIInDevice&) = delete;
    CMIDIInDevice& operator=(const CMIDIInDevice&) = delete;

    // Closes first; the port number is kept even when opening fails.
    void Open(std::int32_t deviceNumber);
    // Only an open port starts; a closed or started one is left as it is.
    void Start();
    // Only a started port stops; it is open afterwards and delivers nothing.
    void Stop();
    // Drops the receiver before anything else, so messages still on their way go nowhere.
    void Close();

    void SetReceiver(Receiver receiver);
    std::int32_t GetDeviceIndex() const { return deviceIndex; }
    State GetState() const { return state; }

    // The input ports now, in the service's order.
    static unsigned GetNumDevs(platform::MidiService& service);
    // Throws CMIDIInException when the port number does not exist (any longer).
    static platform::MidiPortInfo GetDevCaps(platform::MidiService& service, unsigned deviceNumber);

private:
    void InputCallback(std::uint32_t message, std::uint32_t timestamp);

    platform::MidiService& service;
    std::int32_t deviceIndex = -1;             // the port number of the last Open; -1 before
    std::unique_ptr<platform::MidiInput> handle;
    std::mutex receiverLock;                   // the service's thread reads receiver
    Receiver receiver;
    State state = State::Closed;
};

}  // namespace midi
