#include "editor/window/OutputStandIn.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr std::size_t kMaxLines = 500;

// The text without its colour escapes: BEL, up to two digits, and a comma with up to two more.
std::wstring Plain(const std::wstring& text)
{
    std::wstring plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\a') {
            plain += text[i];
            continue;
        }
        std::size_t j = i + 1;
        for (int n = 0; n < 2 && j < text.size() && iswdigit(text[j]); ++n)
            ++j;
        if (j + 1 < text.size() && text[j] == L',' && iswdigit(text[j + 1])) {
            ++j;
            for (int n = 0; n < 2 && j < text.size() && iswdigit(text[j]); ++n)
                ++j;
        }
        i = j - 1;
    }
    return plain;
}

}  // namespace

int OutputStandIn::CreateInPlace(wxWindow* placeholder, wxWindow* parent)
{
    if (!Create(parent, wxID_ANY, placeholder->GetPosition(), placeholder->GetSize()))
        return -1;
    m_pText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    m_pStatus = new wxStaticText(this, wxID_ANY, wxEmptyString);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pText, 1, wxEXPAND);
    sizer->Add(m_pStatus, 0, wxEXPAND);
    SetSizer(sizer);
    Layout();
    placeholder->Hide();
    return 1;
}

void OutputStandIn::AddText(std::wstring text, bool bEndLine)
{
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        const std::size_t feed = text.find(L'\n', start);
        std::wstring part = text.substr(start, feed == std::wstring::npos ? std::wstring::npos : feed - start);
        if (!part.empty() && part.back() == L'\r')
            part.pop_back();
        if (first && !m_bLineComplete && !m_Lines.empty())
            m_Lines.back() += part;
        else
            m_Lines.push_back(part);
        first = false;
        if (feed == std::wstring::npos)
            break;
        start = feed + 1;
    }
    while (m_Lines.size() > kMaxLines)
        m_Lines.pop_front();
    m_bLineComplete = bEndLine;
    ShowLines();
}

void OutputStandIn::SetStatusText(std::wstring text)
{
    m_strStatus = std::move(text);
    if (m_pStatus)
        m_pStatus->SetLabelText(Plain(m_strStatus));
}

void OutputStandIn::Clear()
{
    m_Lines.clear();
    m_bLineComplete = true;
    ShowLines();
}

void OutputStandIn::ShowLines()
{
    if (!m_pText)
        return;
    std::wstring all;
    for (const std::wstring& line : m_Lines)
        all += Plain(line) + L"\n";
    m_pText->ChangeValue(all);
    m_pText->ShowPosition(m_pText->GetLastPosition());
}
