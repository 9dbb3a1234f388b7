// Key names of SendKeyStroke strings ("ALT CTRL K", "SHIFT 0x22") and the display names of
// virtual-key codes. The two directions are separate tables and not inverses of each other:
// "NUM *" is shown for 106 but not read back, and "WIN" reads back as 92 only.
#pragma once

#include <cstdint>
#include <string>

// The virtual-key code of a name, compared after upper-casing: a table name, a single digit
// or letter, or "0x" hexadecimal (its low 16 bits); 0 when the name is none of these.
int KeyNameToCode(std::string name);

// The display name of a virtual-key code; a digit or letter is itself, 58 to 64 give "", any
// other code without a name is "%02x" of the code.
std::string KeyCodeToName(std::uint16_t code);
