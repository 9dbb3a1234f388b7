// The texts of the slider helper: reading a DefineSlider or DefineSliderY call selected in the
// script, writing the definition back in place of exactly that call, the position texts, and
// the three points a slider test clicks. Plain text and numbers; no window.
#pragma once

#include "platform/x11/KeyboardInput.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The slider as the helper starts: the rectangle of the selected call, or the defaults.
struct SliderSelection {
    int x = 0;
    int y = 0;
    int width = 100;
    int height = 30;
    bool vertical = false;
    // Where the call stands in the selected text, [callStart, callEnd); no call: both npos.
    std::size_t callStart = std::wstring_view::npos;
    std::size_t callEnd = std::wstring_view::npos;

    bool HasCall() const { return callStart != std::wstring_view::npos; }
};

// Reads the first "DefineSlider" call of the text (case-sensitive) with its arguments up to the
// first ")" after its "(" on the same line; the name alone when no "(" follows it there, and
// the rest of the line when no ")" does. The arguments are split at commas, empty pieces
// skipped; exactly four are read as decimal integers (leading blanks, then digits; none give
// 0; saturating), any other number leaves the defaults.
SliderSelection ParseSliderSelection(std::wstring_view text);

// "DefineSlider(%d,%d,%d,%d)", or "DefineSliderY(...)" for a vertical slider.
std::wstring BuildSliderDefinition(int x, int y, int width, int height, bool vertical);

// The selected text with its call replaced by the definition, everything around the call kept;
// the definition alone when the selection held no call (it then replaces the selection).
std::wstring ReplaceSliderCall(std::wstring_view selection, const SliderSelection& parsed,
                               std::wstring_view definition);

// "fPos = %.1f " of the handle's position.
std::wstring BuildSliderPositionText(float position);

// A position in whole percent, as "+" adds it: rounded half up.
unsigned RoundSliderPosition(float position);

// "nPos[] = {30,45,70}".
std::wstring BuildPositionsText(const std::vector<unsigned>& positions);

// Where Test clicks: the start, the middle and the end of the slider's centre line.
std::array<platform::ScreenPoint, 3> SliderTestPoints(int x, int y, int width, int height, bool vertical);
