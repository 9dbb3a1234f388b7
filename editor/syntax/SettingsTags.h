// The value rules of the editor's syntax settings text, a tag format of its own that looks like
// XML but is not parsed as XML: elements found and cut out one at a time, character lists with
// their quote and escape rules, flags, colours by name or as RRGGBB, and the lighter companion
// colour kept beside every colour. Colours are 0x00BBGGRR; -1 means no colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using COLORREF = int64_t;  // 0x00BBGGRR, or -1 for no colour
inline constexpr COLORREF NO_COLOR = -1;

// Finds the first element <tag>...</tag> in the buffer (same-named elements nest), sets value to
// its text trimmed of white space (a character list also gets the quote and escape rules), and
// cuts the whole element out of the buffer. False, value unchanged, when there is none.
bool ReadTagValue(std::string& buffer, std::string_view tag, std::string& value, bool bCharList = false);

// True for "true" in any letter case; anything else is false.
bool ParseFlagValue(std::string_view value);

// Empty: black. A double quote first: a colour name, compared in lower case after dropping the
// first and last characters (black when unknown). Six characters: RRGGBB. Anything else: black.
COLORREF ParseColorValue(std::string_view value);

// -1 stays -1, black gives 0x7F7F7F; any other colour has its lightness and saturation raised
// by half (capped at full).
COLORREF LightenColor(COLORREF color);

// The character-list rules alone, on an already trimmed value.
std::string CharListValue(std::string value);
