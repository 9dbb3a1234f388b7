// Stands in for the editor's colour output console until that lands: the same calls, the lines
// kept as written, shown as plain text with the status line below them.
#pragma once

#include "platform/system/OutputConsole.h"

#include <wx/panel.h>

#include <deque>
#include <string>

class wxStaticText;
class wxTextCtrl;

class OutputStandIn : public wxPanel, public platform::OutputConsole {
public:
    // Made over the placeholder, which is hidden; 1, or -1 when the window cannot be made.
    int CreateInPlace(wxWindow* placeholder, wxWindow* parent);

    bool IsAlive() const override { return !IsBeingDeleted(); }
    void AddText(std::wstring text, bool bEndLine) override;
    void SetStatusText(std::wstring text) override;
    void Clear();
    void ClearStatusText() { SetStatusText(L""); }

    const std::deque<std::wstring>& GetLines() const { return m_Lines; }
    const std::wstring& GetStatusText() const { return m_strStatus; }

    bool m_bCursorOn = false;

private:
    void ShowLines();

    std::deque<std::wstring> m_Lines;
    std::wstring m_strStatus;
    wxTextCtrl* m_pText = nullptr;
    wxStaticText* m_pStatus = nullptr;
};
