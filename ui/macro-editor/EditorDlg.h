// The "Text Editor" dialog: a text for the Type Text and Open Web Page/Folder commands and the
// label of a Macro Block. Its editing control keeps an undo history; Tab inserts a tab. "Close"
// takes the text over, Esc keeps the text the dialog was given.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxStyledTextCtrl;

class CEditorDlg : public wxDialog {
public:
    CEditorDlg() = default;

    // Builds the dialog on template 142 and runs it; wxID_OK or wxID_CANCEL.
    int DoModal(wxWindow* parent);

    int m_bSingleLine = 0;    // in: one line; Enter closes
    std::wstring m_strTitle;  // in: the window title, when not empty
    std::wstring m_strText;   // in and out
    std::wstring m_strHint;   // in: the text under the editing field

    wxStyledTextCtrl* m_Edit = nullptr;  // control 1002

private:
    bool Create(wxWindow* parent);
    void OnInitDialog();
    void OnClose(wxCommandEvent& event);
    // Bound on the editing control: a dialog's event table does not see its key presses.
    void OnEditKeyDown(wxKeyEvent& event);

    wxDECLARE_EVENT_TABLE();
};
