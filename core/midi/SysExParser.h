// The user's System Exclusive text turned into the message sent to each lit controller before
// its pad colours. The text is free-form: every number in it is one byte, everything else
// (commas, words, quoted text) is skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// At most this many numbers of the text become bytes; later ones are dropped.
constexpr int kSysExMaxBytes = 20;

// The bytes of the text's numbers (decimal, "0x" hexadecimal or "0b" binary; 255 for any value
// above it, the low byte of any other), followed by one 0x00 byte: a text without numbers
// gives the single byte 0x00. A byte written as a bare hexadecimal word such as F0 is a word,
// not a number, and is dropped.
std::vector<std::uint8_t> ParseSysExText(const std::wstring& text);

// What the SysEx dialog tells the user about a text that would not be sent as written, naming
// the first such item as it is written: a word (such as F0 without "0x") or a quoted text, a
// number with a decimal point, a sign or a value above 255, or a number after the 20th. Nothing
// for a text whose every item is a byte that goes out. Texts already stored are sent as before;
// only a newly edited text is checked.
std::optional<std::wstring> FindSysExTextProblem(const std::wstring& text);
