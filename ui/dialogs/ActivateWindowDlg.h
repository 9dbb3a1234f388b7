// The "Activate Window" dialog: edits the window search text of an Activate Window command
// ("Name", "Name|Class" or "*|Class"), lists the windows open now by title or by program file
// name, and tries the search out with Test, which activates the matching windows exactly
// as a run of the command does and lists the classes of the windows whose name matched. The
// caller sets m_strSearch, m_nMatchBy and m_bMaximize, runs DoModal, and on IDOK reads them back.
#pragma once

#include "core/engine/MacroRunContext.h"
#include "core/engine/Thread.h"

#include <wx/dialog.h>

#include <string>
#include <thread>
#include <vector>

class CHeadStatic;
class wxListBox;

class CActivateWindowDlg : public wxDialog {
public:
    CActivateWindowDlg() = default;
    ~CActivateWindowDlg() override;

    // Makes the window from template 160 and runs it modally: IDOK or IDCANCEL.
    int DoModal(wxWindow* parent = nullptr);

    // A window name as the list shows it: the first "(...)" and the first "[...]" removed,
    // "untitled" and "*" removed, "-" and "|" made blanks, runs of blanks shortened, trimmed.
    static std::wstring CleanWindowName(const std::wstring& name);
    // The text without its first piece enclosed in open and close; unchanged when either mark
    // is missing.
    static std::wstring RemoveFirstEnclosed(const std::wstring& text, const std::wstring& open, const std::wstring& close);

    std::vector<std::wstring> m_WindowNames;  // lower case, no repeats, in the order found
    ActivateWindowSearch m_Search;            // the search under test
    std::vector<std::wstring> m_FoundClasses;  // classes listed by the last Test
    wxListBox* m_WindowList = nullptr;        // control 1000, "Opened Windows"
    int m_nMatchBy = 0;                       // radio 1027/1028: 0 by title, 1 by program file name
    std::wstring m_strSearch;                 // edit 1002
    int m_bMaximize = 0;                      // check box 1007
    CHeadStatic* m_OptionsCaption = nullptr;  // control 1024
    CHeadStatic* m_FindCaption = nullptr;     // control 1025
    wxListBox* m_TestList = nullptr;          // control 1001

private:
    bool Create(wxWindow* parent);
    bool OnInitDialog();
    void DoDataExchange(bool saveAndValidate);

    // Reads the windows open now into m_WindowNames: their titles, or their programs' names.
    void CollectWindowNames(int matchBy);
    void AddWindowName(const std::wstring& name);
    void FillWindowList();
    // The list's selected entry into the search text; with none, the first entry is selected
    // and taken; nothing with an empty list (or, for a double click, without a selection).
    void TakeListEntry(wxListBox* list, bool selectFirst);

    void OnBnClickedByTitle(wxCommandEvent& event);
    void OnBnClickedByFileName(wxCommandEvent& event);
    void OnBnClickedRefresh(wxCommandEvent& event);
    void OnBnClickedTest(wxCommandEvent& event);
    void OnBnClickedOk(wxCommandEvent& event);
    void OnLbnDblclkWindowList(wxCommandEvent& event);
    void OnLbnDblclkTestList(wxCommandEvent& event);
    void OnBnClickedTakeWindow(wxCommandEvent& event);
    void OnBnClickedTakeTestResult(wxCommandEvent& event);
    void OnTestDone(std::vector<std::wstring> classes);
    void StopTest();

    // Test runs on a thread of its own: each activation waits for the window to come forward,
    // and the dialog stays responsive meanwhile. Closing the dialog stops it.
    CStopEvent m_testStop;
    std::thread m_testThread;

    wxDECLARE_EVENT_TABLE();
};
