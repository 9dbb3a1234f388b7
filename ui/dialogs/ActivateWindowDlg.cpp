#include "ui/dialogs/ActivateWindowDlg.h"

#include "core/engine/PadwrightDlg.h"
#include "core/engine/WindowActivation.h"
#include "platform/ui/DataExchange.h"
#include "platform/x11/WindowList.h"
#include "res/ActivateWindowDialogTemplate.h"
#include "ui/controls/HeadStatic.h"
#include "ui/controls/OwnerDrawnControls.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cwctype>

wxBEGIN_EVENT_TABLE(CActivateWindowDlg, wxDialog)
    EVT_RADIOBUTTON(IDC_ACTIVATE_BY_TITLE, CActivateWindowDlg::OnBnClickedByTitle)
    EVT_RADIOBUTTON(IDC_ACTIVATE_BY_FILE_NAME, CActivateWindowDlg::OnBnClickedByFileName)
    EVT_BUTTON(IDC_ACTIVATE_TEST, CActivateWindowDlg::OnBnClickedTest)
    EVT_BUTTON(wxID_OK, CActivateWindowDlg::OnBnClickedOk)
    EVT_BUTTON(IDC_ACTIVATE_REFRESH, CActivateWindowDlg::OnBnClickedRefresh)
    EVT_LISTBOX_DCLICK(IDC_ACTIVATE_WINDOW_LIST, CActivateWindowDlg::OnLbnDblclkWindowList)
    EVT_BUTTON(IDC_ACTIVATE_TAKE_WINDOW, CActivateWindowDlg::OnBnClickedTakeWindow)
    EVT_LISTBOX_DCLICK(IDC_ACTIVATE_TEST_LIST, CActivateWindowDlg::OnLbnDblclkTestList)
    EVT_BUTTON(IDC_ACTIVATE_TAKE_TEST_RESULT, CActivateWindowDlg::OnBnClickedTakeTestResult)
wxEND_EVENT_TABLE()

namespace {

constexpr int kCaptionIds[] = {IDC_ACTIVATE_OPTIONS_CAPTION, IDC_ACTIVATE_FIND_CAPTION};
// Titles, class names and program paths are read to this many characters at most.
constexpr std::size_t kWindowTextChars = 259;

std::wstring Trimmed(const std::wstring& text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), [](wchar_t c) { return std::iswspace(c); });
    const auto last = std::find_if_not(text.rbegin(), text.rend(), [](wchar_t c) { return std::iswspace(c); }).base();
    return first < last ? std::wstring(first, last) : std::wstring();
}

void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

CActivateWindowDlg::~CActivateWindowDlg()
{
    StopTest();
}

std::wstring CActivateWindowDlg::RemoveFirstEnclosed(const std::wstring& text, const std::wstring& open,
                                                     const std::wstring& close)
{
    const std::size_t start = text.find(open);
    if (text.empty() || start == std::wstring::npos)
        return text;
    const std::wstring rest = text.substr(start + open.size());
    const std::size_t end = rest.find(close);
    if (end == std::wstring::npos)
        return text;
    return text.substr(0, start) + rest.substr(end + close.size());
}

std::wstring CActivateWindowDlg::CleanWindowName(const std::wstring& name)
{
    std::wstring text = RemoveFirstEnclosed(RemoveFirstEnclosed(name, L"(", L")"), L"[", L"]");
    ReplaceAll(text, L"untitled", L"");
    ReplaceAll(text, L"*", L"");
    ReplaceAll(text, L"-", L" ");
    ReplaceAll(text, L"|", L" ");
    for (int pass = 0; pass < 3; ++pass)
        ReplaceAll(text, L"  ", L" ");
    return Trimmed(text);
}

bool CActivateWindowDlg::Create(wxWindow* parent)
{
    if (!platform::CreateDialogFromTemplate(*this, parent, ActivateWindowDialogTemplate, OwnerDrawnControls(kCaptionIds)))
        return false;
    // Texts of several lines break at words within their width.
    for (wxWindow* child : GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetSize().y > 2 * GetCharHeight())
            text->Wrap(text->GetSize().x);
    }
    DoDataExchange(false);
    return OnInitDialog();
}

int CActivateWindowDlg::DoModal(wxWindow* parent)
{
    if (!Create(parent))
        return IDCANCEL;
    const int result = ShowModal() == wxID_OK ? IDOK : IDCANCEL;
    StopTest();
    return result;
}

void CActivateWindowDlg::DoDataExchange(bool saveAndValidate)
{
    const auto direction = saveAndValidate ? platform::Exchange::FromWindow : platform::Exchange::ToWindow;
    m_WindowList = dynamic_cast<wxListBox*>(platform::FindTemplateControl(*this, IDC_ACTIVATE_WINDOW_LIST));
    // The radio group: the second button set means 1.
    int byFileName = m_nMatchBy != 0;
    platform::ExchangeCheck(*platform::FindTemplateControl(*this, IDC_ACTIVATE_BY_FILE_NAME), byFileName, direction);
    int byTitle = !byFileName;
    platform::ExchangeCheck(*platform::FindTemplateControl(*this, IDC_ACTIVATE_BY_TITLE), byTitle, direction);
    if (saveAndValidate)
        m_nMatchBy = byFileName;
    platform::ExchangeText(*platform::FindTemplateControl(*this, IDC_ACTIVATE_SEARCH), m_strSearch, direction);
    platform::ExchangeCheck(*platform::FindTemplateControl(*this, IDC_ACTIVATE_MAXIMIZE), m_bMaximize, direction);
    m_OptionsCaption = dynamic_cast<CHeadStatic*>(platform::FindTemplateControl(*this, IDC_ACTIVATE_OPTIONS_CAPTION));
    m_FindCaption = dynamic_cast<CHeadStatic*>(platform::FindTemplateControl(*this, IDC_ACTIVATE_FIND_CAPTION));
    m_TestList = dynamic_cast<wxListBox*>(platform::FindTemplateControl(*this, IDC_ACTIVATE_TEST_LIST));
}

bool CActivateWindowDlg::OnInitDialog()
{
    CollectWindowNames(m_nMatchBy);
    FillWindowList();
    return true;
}

void CActivateWindowDlg::CollectWindowNames(int matchBy)
{
    const std::unique_ptr<platform::WindowList> windows = platform::CreateWindowList();
    if (!windows)
        return;
    for (const platform::WindowInfo& window : windows->ListWindows()) {
        // Untitled windows are left out in both lists, and programs that cannot be known in the
        // list by file name.
        if (window.title.empty())
            continue;
        const std::wstring name = LowerCaseText(WindowSearchText(window, matchBy).substr(0, kWindowTextChars));
        if (!name.empty())
            AddWindowName(name);
    }
}

void CActivateWindowDlg::AddWindowName(const std::wstring& name)
{
    if (std::find(m_WindowNames.begin(), m_WindowNames.end(), name) == m_WindowNames.end())
        m_WindowNames.push_back(name);
}

void CActivateWindowDlg::FillWindowList()
{
    if (!m_WindowList)
        return;
    m_WindowList->Clear();
    for (const std::wstring& name : m_WindowNames)
        m_WindowList->Append(CleanWindowName(name));
}

void CActivateWindowDlg::OnBnClickedByTitle(wxCommandEvent&)
{
    DoDataExchange(true);
    m_WindowNames.clear();
    CollectWindowNames(0);
    FillWindowList();
}

void CActivateWindowDlg::OnBnClickedByFileName(wxCommandEvent&)
{
    DoDataExchange(true);
    m_WindowNames.clear();
    CollectWindowNames(1);
    FillWindowList();
}

void CActivateWindowDlg::OnBnClickedRefresh(wxCommandEvent&)
{
    DoDataExchange(true);
    m_WindowNames.clear();
    CollectWindowNames(m_nMatchBy);
    FillWindowList();
}

void CActivateWindowDlg::TakeListEntry(wxListBox* list, bool selectFirst)
{
    DoDataExchange(true);
    if (!list)
        return;
    int selected = list->GetSelection();
    if (selected == wxNOT_FOUND) {
        if (!selectFirst || list->GetCount() < 1)
            return;
        list->SetSelection(0);
        selected = 0;
    }
    m_strSearch = list->GetString(static_cast<unsigned>(selected)).ToStdWstring();
    DoDataExchange(false);
}

void CActivateWindowDlg::OnLbnDblclkWindowList(wxCommandEvent&)
{
    TakeListEntry(m_WindowList, false);
}

void CActivateWindowDlg::OnLbnDblclkTestList(wxCommandEvent&)
{
    TakeListEntry(m_TestList, false);
}

void CActivateWindowDlg::OnBnClickedTakeWindow(wxCommandEvent&)
{
    TakeListEntry(m_WindowList, true);
}

void CActivateWindowDlg::OnBnClickedTakeTestResult(wxCommandEvent&)
{
    TakeListEntry(m_TestList, true);
}

void CActivateWindowDlg::OnBnClickedOk(wxCommandEvent&)
{
    DoDataExchange(true);
    EndModal(wxID_OK);
}

void CActivateWindowDlg::OnBnClickedTest(wxCommandEvent&)
{
    if (m_testThread.joinable())
        return;  // the last Test is still bringing its windows forward
    DoDataExchange(true);
    m_FoundClasses.clear();
    // The text as OK hands it to the command: without blanks around it.
    m_Search = {Trimmed(m_strSearch), m_nMatchBy, m_bMaximize != 0};
    if (wxWindow* test = platform::FindTemplateControl(*this, IDC_ACTIVATE_TEST))
        test->Disable();
    m_testStop.Clear();
    m_testThread = std::thread([this, search = m_Search] {
        std::vector<std::wstring> classes;
        // A connection of the thread's own, as a run's player thread has.
        if (const std::unique_ptr<platform::WindowList> windows = platform::CreateWindowList())
            classes = TestActivateWindowSearch(search, *windows, m_testStop);
        CallAfter([this, classes = std::move(classes)]() mutable { OnTestDone(std::move(classes)); });
    });
}

void CActivateWindowDlg::OnTestDone(std::vector<std::wstring> classes)
{
    StopTest();
    if (wxWindow* test = platform::FindTemplateControl(*this, IDC_ACTIVATE_TEST))
        test->Enable();
    m_FoundClasses = std::move(classes);
    if (!m_TestList)
        return;
    m_TestList->Clear();
    const std::wstring name = m_Search.spec.substr(0, m_Search.spec.find(L'|'));
    for (const std::wstring& className : m_FoundClasses)
        m_TestList->Append(name + L"|" + className.substr(0, kWindowTextChars));
}

void CActivateWindowDlg::StopTest()
{
    if (!m_testThread.joinable())
        return;
    // A Test still running when the dialog ends stops at its next wait.
    if (!IsModal())
        m_testStop.Request();
    m_testThread.join();
}
