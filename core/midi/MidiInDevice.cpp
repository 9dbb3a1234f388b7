#include "core/midi/MidiInDevice.h"

#include <string>

namespace midi {

namespace {

void ThrowOnFailure(const platform::MidiResult& result)
{
    if (!result.Succeeded())
        throw CMIDIInException(result.ErrorText());
}

}  // namespace

CMIDIInDevice::CMIDIInDevice(platform::MidiService& service) : service(service) {}

// A destructor must not throw: a port that refuses to close is let go all the same. Its
// handle goes first, so that no callback can reach the receiver while it is destroyed.
CMIDIInDevice::~CMIDIInDevice()
{
    try {
        Close();
    } catch (const std::exception&) {
    }
    handle.reset();
}

void CMIDIInDevice::Open(std::int32_t deviceNumber)
{
    Close();
    deviceIndex = deviceNumber;
    ThrowOnFailure(service.OpenInput(
        deviceNumber, [this](std::uint32_t message, std::uint32_t timestamp) { InputCallback(message, timestamp); },
        handle));
    state = State::Open;
}

void CMIDIInDevice::Start()
{
    if (state != State::Open)
        return;
    state = State::Started;
    if (platform::MidiResult started = handle->Start(); !started.Succeeded()) {
        state = State::Open;
        throw CMIDIInException(started.ErrorText());
    }
}

void CMIDIInDevice::Stop()
{
    if (state != State::Started)
        return;
    state = State::Open;
    // Nothing to report when stopping fails: the port is closed next or started again.
    [[maybe_unused]] const platform::MidiResult reset = handle->Reset();
}

void CMIDIInDevice::Close()
{
    SetReceiver(nullptr);
    if (state == State::Started)
        Stop();
    if (state != State::Open)
        return;
    ThrowOnFailure(handle->Close());
    handle.reset();
    state = State::Closed;
}

void CMIDIInDevice::SetReceiver(Receiver newReceiver)
{
    std::lock_guard lock(receiverLock);
    receiver = std::move(newReceiver);
}

// Called by the service on its own thread for each short message of the started port.
void CMIDIInDevice::InputCallback(std::uint32_t message, std::uint32_t)
{
    std::lock_guard lock(receiverLock);
    if (receiver)
        receiver(message, deviceIndex);
}

unsigned CMIDIInDevice::GetNumDevs(platform::MidiService& service)
{
    return static_cast<unsigned>(service.ListPorts(platform::MidiDirection::Input).size());
}

platform::MidiPortInfo CMIDIInDevice::GetDevCaps(platform::MidiService& service, unsigned deviceNumber)
{
    auto ports = service.ListPorts(platform::MidiDirection::Input);
    if (deviceNumber >= ports.size())
        throw CMIDIInException("There is no MIDI input port number " + std::to_string(deviceNumber) + ".");
    return std::move(ports[deviceNumber]);
}

}  // namespace midi
