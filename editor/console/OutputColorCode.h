// The colour escapes that travel inside the output console's lines: BEL, a one- or two-digit
// foreground index and optionally a comma with a one- or two-digit background index into the
// console's 16-colour palette. Readers here are shared by the painter, the copy commands and
// the line splitter, so that all three take exactly the same characters as an escape.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr wchar_t OUTPUT_COLOR_ESCAPE = L'\a';
inline constexpr int OUTPUT_PALETTE_SIZE = 16;

// 0x00BBGGRR, by index.
inline constexpr std::array<uint32_t, OUTPUT_PALETTE_SIZE> OUTPUT_PALETTE = {
    0xFFFFFF, 0x202020, 0x800000, 0x008000, 0x0000FF, 0x000080, 0x80004E, 0x008080,
    0x00FFFF, 0x00FF00, 0x808000, 0xFFFF00, 0xC8756E, 0xFF00FF, 0x808080, 0xC0C0C0,
};

struct OutputColorCode {
    int foreground = -1;  // palette index; -1: unchanged
    int background = -1;
    size_t length = 1;    // characters taken from the line, the BEL included
};

// Reads the escape at the start of the text (text[0] is the BEL). An index the escape names
// outside the palette is reported as -1, so no caller ever looks it up.
OutputColorCode ParseColorCode(std::wstring_view text);

// The escape that carries a line's colours on to the part of it that goes to the next line:
// the BEL followed by every digit and comma among the five characters after the line's last
// BEL. Empty for lines shorter than 4 characters or without a BEL.
std::wstring GetTrailingColorCode(std::wstring_view line);

// A line as the copy commands give it: one leading ">" dropped (when more follows it) and every
// escape taken out.
std::wstring PlainOutputLine(std::wstring_view line);
