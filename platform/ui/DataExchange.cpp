#include "platform/ui/DataExchange.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include <cassert>

namespace platform {

void ExchangeText(wxWindow& control, std::wstring& value, Exchange direction)
{
    if (auto* entry = dynamic_cast<wxTextEntry*>(&control)) {
        if (direction == Exchange::FromWindow)
            value = entry->GetValue().ToStdWstring();
        else if (entry->GetValue() != value)
            entry->ChangeValue(value);  // SetValue would raise a text event even for equal text
        return;
    }
    if (direction == Exchange::FromWindow)
        value = control.GetLabel().ToStdWstring();
    else if (control.GetLabel() != value)
        control.SetLabel(value);
}

void ExchangeCheck(wxWindow& control, int& value, Exchange direction)
{
    auto* checkBox = dynamic_cast<wxCheckBox*>(&control);
    auto* radio = dynamic_cast<wxRadioButton*>(&control);
    assert((checkBox || radio) && "ExchangeCheck needs a check box or a radio button");
    const bool checked = checkBox ? checkBox->GetValue() : radio && radio->GetValue();
    if (direction == Exchange::FromWindow) {
        value = checked ? 1 : 0;
        return;
    }
    const bool wanted = value != 0;
    if (checked == wanted)
        return;
    if (checkBox)
        checkBox->SetValue(wanted);
    else if (radio)
        radio->SetValue(wanted);
}

}  // namespace platform
