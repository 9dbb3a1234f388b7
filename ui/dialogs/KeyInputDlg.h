// The "Key Input" dialog every learning flow of the main window opens: it shows the flow's
// instruction and waits, as the main dialog's learn target, for the MIDI dispatch to send it
// WM_LEARNED_TRIGGER, which ends it with IDOK. Cancel and the close box end it with IDCANCEL.
// Every key is swallowed while it is open (Esc and Enter do nothing); holding Ctrl shows that
// a pad struck now learns its release.
#pragma once

#include "platform/system/MessageWindow.h"

#include <wx/dialog.h>

#include <string>

class wxStaticText;

class CKeyInputDlg : public wxDialog, public platform::MessageWindow {
public:
    CKeyInputDlg() = default;

    // Makes the window from template 129, without a parent, and runs it modally: IDOK when a
    // trigger arrived, else IDCANCEL.
    int DoModal();

    std::wstring m_strPrompt;               // static 1010: the flow's instruction
    std::wstring m_strHint;                 // static 1069: the flow's second line, often empty
    wxStaticText* m_HintText = nullptr;     // static 1069 while the dialog is open

    // The second line while Ctrl is held.
    static constexpr const wchar_t* kNoteOffHint = L"<NOTE OFF MACRO>";

protected:
    int64_t OnWindowMessage(const platform::WindowMessage& message) override;

private:
    class KeyFilter;

    bool Create();
    void DoDataExchange();
    // A key went down or up somewhere in the program: the second line follows the Ctrl key.
    void OnKey();
    void OnBnClickedCancel(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    wxDECLARE_EVENT_TABLE();
};
