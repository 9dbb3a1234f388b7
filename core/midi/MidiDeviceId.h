// The identifier that binds a device entry to a MIDI port: the port's name, "#" and three
// upper-case hexadecimal numbers of at least four digits (product, vendor, port number).
// The input and output side of one controller port get the same identifier, and it survives
// unplugging the device and plugging it in again.
#pragma once

#include "platform/midi/MidiService.h"

#include <string>

namespace midi {

std::wstring MakeDeviceId(const platform::MidiPortInfo& port);

}  // namespace midi
