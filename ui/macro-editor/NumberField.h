// The number fields of the macro editor: delays in milliseconds, and the threshold and colour
// code, which go out as MIDI data bytes and so are held to 0..127.
#pragma once

#include "platform/ui/DataExchange.h"

#include <string>

class wxWindow;

enum class NumberField {
    Unsigned,  // 0 and up
    MidiByte,  // 0..127
};

// Moves the number between the member and the field. A field that holds no valid number is
// refused with a message ("Enter a positive integer." or "Enter an integer between 0 and
// 127."), gets the focus, and the member is left as it was; the result is then false.
bool ExchangeNumber(wxWindow& control, int& value, platform::Exchange direction, NumberField field);

// The leading integer of a text, as the fields' change handlers read it while the user types:
// leading blanks and a sign are taken, anything after the digits is ignored, no digits give 0,
// and values beyond an int are held at its limits.
int WToI(const std::wstring& text);

int ClampToMidiByte(int value);

// The text without white space at either end.
std::wstring TrimWhiteSpace(const std::wstring& text);
