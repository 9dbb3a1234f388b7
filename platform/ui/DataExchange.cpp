#include "platform/ui/DataExchange.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include <cassert>
#include <climits>
#include <cwctype>
#include <vector>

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

std::optional<long long> ParseWholeInteger(std::wstring_view text, long long min, long long max)
{
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && std::iswspace(text[at]))
            ++at;
    };
    skipBlanks();
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        negative = text[at++] == L'-';
    const std::size_t digitsStart = at;
    long long magnitude = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - L'0');
        // Past any range asked for: no need to read on, and no overflow.
        if (magnitude > static_cast<long long>(UINT_MAX) + 1)
            return std::nullopt;
    }
    if (at == digitsStart)
        return std::nullopt;
    skipBlanks();
    if (at != text.size())
        return std::nullopt;
    const long long number = negative ? -magnitude : magnitude;
    if (number < min || number > max)
        return std::nullopt;
    return number;
}

namespace {

// Tells the user what the field wants and puts them back in it.
void RefuseInput(wxWindow& control, const wchar_t* message)
{
    wxMessageBox(message, "Padwright", wxOK | wxICON_EXCLAMATION, wxGetTopLevelParent(&control));
    control.SetFocus();
    if (auto* entry = dynamic_cast<wxTextEntry*>(&control))
        entry->SelectAll();
}

template <class Number>
bool ExchangeNumber(wxWindow& control, Number& value, Exchange direction, long long min, long long max,
                    const wchar_t* message)
{
    std::wstring text = std::to_wstring(value);
    if (direction == Exchange::ToWindow) {
        ExchangeText(control, text, direction);
        return true;
    }
    ExchangeText(control, text, direction);
    const std::optional<long long> number = ParseWholeInteger(text, min, max);
    if (!number) {
        RefuseInput(control, message);
        return false;
    }
    value = static_cast<Number>(*number);
    return true;
}

}  // namespace

bool ExchangeInt(wxWindow& control, int& value, Exchange direction)
{
    return ExchangeNumber(control, value, direction, INT_MIN, INT_MAX, kEnterIntegerMessage);
}

bool ExchangeUnsigned(wxWindow& control, unsigned& value, Exchange direction)
{
    return ExchangeNumber(control, value, direction, 0, UINT_MAX, kEnterPositiveIntegerMessage);
}

namespace {

// The buttons of the group that starts at the first one, in their order.
std::vector<wxRadioButton*> RadioGroup(wxWindow& firstOfGroup)
{
    std::vector<wxRadioButton*> group;
    wxWindow* parent = firstOfGroup.GetParent();
    assert(parent && dynamic_cast<wxRadioButton*>(&firstOfGroup) && "ExchangeRadio needs a group's first radio button");
    bool inGroup = false;
    for (wxWindow* child : parent->GetChildren()) {
        auto* radio = dynamic_cast<wxRadioButton*>(child);
        if (child == &firstOfGroup) {
            inGroup = true;
        } else if (inGroup && (!radio || radio->HasFlag(wxRB_GROUP))) {
            break;
        }
        if (inGroup)
            group.push_back(radio);
    }
    return group;
}

}  // namespace

void ExchangeRadio(wxWindow& firstOfGroup, int& index, Exchange direction)
{
    const std::vector<wxRadioButton*> group = RadioGroup(firstOfGroup);
    if (direction == Exchange::FromWindow) {
        index = -1;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (group[i]->GetValue())
                index = static_cast<int>(i);
        }
        return;
    }
    for (std::size_t i = 0; i < group.size(); ++i) {
        const bool wanted = static_cast<int>(i) == index;
        if (group[i]->GetValue() != wanted)
            group[i]->SetValue(wanted);
    }
}

void ExchangeComboIndex(wxWindow& control, int& index, Exchange direction)
{
    auto* items = dynamic_cast<wxItemContainer*>(&control);
    assert(items && "ExchangeComboIndex needs a combo box or a choice");
    if (direction == Exchange::FromWindow) {
        index = items->GetSelection();
        return;
    }
    if (items->GetSelection() != index)
        items->SetSelection(index);
}

}  // namespace platform
