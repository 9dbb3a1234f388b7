// Display names of the virtual-key codes that macro files store, as the command lists, the
// MIDI monitor and the shortcut dialog show them ("Ctrl", "Page Up", "Num 5", "F13").
#pragma once

#include <string>

// The name of the key with the low 8 bits of the code; "0x%04X" of those bits for a key
// without a name.
std::wstring GetKeyDisplayName(int virtualKey);
