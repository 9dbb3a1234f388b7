// Moves values between a dialog's members and its controls. A control is written only when its
// content differs, and without raising change events, so change handlers see only real changes.
#pragma once

#include <string>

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

}  // namespace platform
