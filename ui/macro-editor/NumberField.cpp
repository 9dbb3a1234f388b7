#include "ui/macro-editor/NumberField.h"

#include <wx/msgdlg.h>
#include <wx/window.h>

#include <algorithm>
#include <climits>
#include <cwctype>
#include <optional>

namespace {

constexpr int kMidiByteMax = 127;

// The whole text as a number of the field, blanks around it allowed; nothing when it is not.
std::optional<int> ParseField(const std::wstring& text, NumberField field)
{
    const std::wstring digits = TrimWhiteSpace(text);
    if (digits.empty())
        return std::nullopt;
    long long value = 0;
    for (const wchar_t digit : digits) {
        if (digit < L'0' || digit > L'9')
            return std::nullopt;
        value = value * 10 + (digit - L'0');
        if (value > INT_MAX)
            return std::nullopt;
    }
    if (field == NumberField::MidiByte && value > kMidiByteMax)
        return std::nullopt;
    return static_cast<int>(value);
}

const wchar_t* RefusalText(NumberField field)
{
    return field == NumberField::MidiByte ? L"Enter an integer between 0 and 127." : L"Enter a positive integer.";
}

}  // namespace

bool ExchangeNumber(wxWindow& control, int& value, platform::Exchange direction, NumberField field)
{
    std::wstring text = std::to_wstring(value);
    if (direction == platform::Exchange::ToWindow) {
        platform::ExchangeText(control, text, direction);
        return true;
    }
    platform::ExchangeText(control, text, direction);
    const std::optional<int> parsed = ParseField(text, field);
    if (!parsed) {
        wxMessageDialog box(wxGetTopLevelParent(&control), RefusalText(field), "Padwright", wxOK | wxICON_EXCLAMATION);
        box.ShowModal();
        control.SetFocus();
        return false;
    }
    value = *parsed;
    return true;
}

int WToI(const std::wstring& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - L'0'), static_cast<long long>(INT_MAX) + 1);
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int ClampToMidiByte(int value)
{
    return std::clamp(value, 0, kMidiByteMax);
}

std::wstring TrimWhiteSpace(const std::wstring& text)
{
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && std::iswspace(text[start]))
        ++start;
    while (end > start && std::iswspace(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}
