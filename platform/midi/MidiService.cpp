#include "platform/midi/MidiService.h"

#include "platform/midi/AlsaMidiService.h"
#include "platform/midi/VirtualMidiService.h"

#include <cassert>
#include <cstdlib>
#include <string_view>

namespace platform {

MidiResult MidiResult::Failure(std::string text)
{
    assert(!text.empty() && "a failure needs a text");
    MidiResult result;
    result.m_failed = true;
    result.m_errorText = std::move(text);
    return result;
}

MidiBackend MidiBackendFromEnvironment()
{
    const char* value = std::getenv("PADWRIGHT_MIDI_BACKEND");
    return value && std::string_view(value) == "virtual" ? MidiBackend::Virtual : MidiBackend::Alsa;
}

std::unique_ptr<MidiService> CreateMidiService(MidiBackend backend)
{
    if (backend == MidiBackend::Virtual)
        return std::make_unique<VirtualMidiService>();
    return std::make_unique<AlsaMidiService>();
}

int ShortMessageLength(std::uint8_t status)
{
    if (status < 0x80)
        return 0;
    if (status < 0xF0)
        return (status & 0xE0) == 0xC0 ? 2 : 3;  // program change and channel pressure have one data byte
    switch (status) {
    case 0xF1:  // time code quarter frame
    case 0xF3:  // song select
        return 2;
    case 0xF2:  // song position
        return 3;
    case 0xF0:
    case 0xF7:
        return 0;
    default:    // tune request and the real-time messages
        return 1;
    }
}

MidiResult CheckShortMessage(std::uint32_t message)
{
    if (ShortMessageLength(static_cast<std::uint8_t>(message)) == 0)
        return MidiResult::Failure("Not a MIDI short message.");
    return {};
}

MidiResult CheckSysEx(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return MidiResult::Failure("A System Exclusive message needs at least one byte.");
    return {};
}

}  // namespace platform
