// The "Send SysEx" dialog: edits the System Exclusive text that the program sends to each
// device when it becomes available and on Refresh LED, with an example for two controllers.
// The caller sets m_strSysEx, runs DoModal and on IDOK reads it back.
#pragma once

#include <wx/dialog.h>

#include <string>

class CSysExDlg : public wxDialog {
public:
    CSysExDlg() = default;

    // Makes the window from template 170 and runs it modally: IDOK or IDCANCEL.
    int DoModal(wxWindow* parent = nullptr);

    std::wstring m_strExample;  // control 1003
    std::wstring m_strSysEx;    // control 1002, in and out

private:
    bool OnInitDialog();
    void DoDataExchange(bool saveAndValidate);
    void OnOk(wxCommandEvent& event);
};
