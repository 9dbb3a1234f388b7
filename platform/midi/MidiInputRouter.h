// Hands the short messages of open input ports to their callbacks, and port arrivals and
// departures to the device-change callback, from whichever thread a MIDI backend reads on.
// Every callback runs under one lock, so once Stop, Remove or SetDeviceChangeCallback has
// returned, the callback in question is neither running nor called again.
#pragma once

#include "platform/midi/MidiService.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>

namespace platform {

class MidiInputRouter {
public:
    // The backend's name for the port a message comes from.
    using Source = std::uint64_t;

    // False when that port already has an open input.
    bool Add(Source source, MidiShortMessageCallback callback);
    void Start(Source source) { CompleteStart(source, BeginStart(source)); }
    // A start in two steps, for backends where messages sent before the start may still be
    // read after it: BeginStart marks the moment and CompleteStart, called where the reader
    // reaches that moment, starts the input unless it was stopped or started anew since.
    std::uint32_t BeginStart(Source source);
    void CompleteStart(Source source, std::uint32_t mark);
    void Stop(Source source);
    void Remove(Source source);

    // Calls the callback of the input open on that port when it is started; the timestamp is
    // the milliseconds since its start.
    void Deliver(Source source, std::uint32_t message);

    void SetDeviceChangeCallback(MidiDeviceChangeCallback callback);
    void ReportDeviceChange(MidiDeviceChange change);

private:
    struct Input {
        MidiShortMessageCallback callback;
        bool started = false;
        std::uint32_t mark = 0;  // changes with every start and stop
        std::chrono::steady_clock::time_point startTime;
    };

    std::mutex m_lock;
    std::map<Source, Input> m_inputs;
    MidiDeviceChangeCallback m_deviceChange;
};

}  // namespace platform
