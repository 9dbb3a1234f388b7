// Moves values between a dialog's members and its controls. A control is written only when its
// content differs, and without raising change events, so change handlers see only real changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class wxWindow;

namespace platform {

enum class Exchange {
    ToWindow,    // members into the controls
    FromWindow,  // the controls into the members
};

// Text of an edit field or combo box, or the label of any other control.
void ExchangeText(wxWindow& control, std::wstring& value, Exchange direction);

// State of a check box or radio button as 0 or 1.
void ExchangeCheck(wxWindow& control, int& value, Exchange direction);

// An integer in an edit field. Read back, the whole text must be the number (blanks around it
// allowed) within the type's range; otherwise the user is told what to enter, the focus goes
// to the field with its text selected, the value keeps what it was, and the result is false.
bool ExchangeInt(wxWindow& control, int& value, Exchange direction);
bool ExchangeUnsigned(wxWindow& control, unsigned& value, Exchange direction);
inline constexpr const wchar_t* kEnterIntegerMessage = L"Please enter an integer.";
inline constexpr const wchar_t* kEnterPositiveIntegerMessage = L"Please enter a positive integer.";

// The whole text as an integer from min to max: an optional sign and digits, blanks around
// them allowed; nothing for any other text.
std::optional<long long> ParseWholeInteger(std::wstring_view text, long long min, long long max);

// Which radio button of a group is on: 0 for the given first button of the group, 1 for the
// next, ...; -1 when none is. The group runs up to the next button that starts a group.
void ExchangeRadio(wxWindow& firstOfGroup, int& index, Exchange direction);

// The selected row of a combo box or choice; -1 for none.
void ExchangeComboIndex(wxWindow& control, int& index, Exchange direction);

}  // namespace platform
