#include "editor/window/ScriptEditor.h"

#include "core/engine/Lock.h"
#include "core/engine/PadwrightDlg.h"
#include "editor/host/ScriptEditorHost.h"
#include "editor/model/ScriptFile.h"
#include "editor/tabs/MicroTab.h"
#include "editor/console/OutputWnd.h"
#include "editor/text/ScriptTextCtrl.h"
#include "platform/files/NumberText.h"
#include "platform/files/TextEncoding.h"
#include "platform/files/UserDiffData.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/ProfileValues.h"
#include "res/ScriptEditorTemplate.h"
#include "res/TextResources.h"
#include "script/interpreter/Basic.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/OwnerDrawnControls.h"
#include "ui/nest/NestedMenus.h"
#include "ui/nest/WindowNest.h"

#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

constexpr int kIdleTimer = 1;
constexpr int kIdleTimerMs = 500;
constexpr int kHoldTimer = 2;
constexpr int kHoldRetryMs = 100;
constexpr wchar_t kStartText[] = L"//My Script\n";
constexpr wchar_t kModifiedMessage[] =
    L"Script was Modified, You need to first Run the Script without any errors before it can be accepted!";

}  // namespace

wxBEGIN_EVENT_TABLE(CScriptEditor, wxFrame)
    EVT_BUTTON(wxID_OK, CScriptEditor::OnButton<&CScriptEditor::OnBnClickedOk>)
    EVT_BUTTON(wxID_CANCEL, CScriptEditor::OnButton<&CScriptEditor::OnBnClickedCancel>)
    EVT_BUTTON(IDC_RUN_SCRIPT, CScriptEditor::OnButton<&CScriptEditor::OnRunScript>)
    EVT_BUTTON(IDC_TERMINATE, CScriptEditor::OnButton<&CScriptEditor::TerminateRequest>)
    EVT_BUTTON(ID_MICROTAB, CScriptEditor::OnTabClicked)
    EVT_MENU(CommandWindowId(ID_FILE_SAVE_AND_EXIT), CScriptEditor::OnButton<&CScriptEditor::OnSaveAndExit>)
    EVT_MENU(CommandWindowId(ID_BUILD_RUN_SCRIPT), CScriptEditor::OnButton<&CScriptEditor::OnRunScript>)
    EVT_MENU(CommandWindowId(ID_BUILD_DEBUG_MODE), CScriptEditor::OnButton<&CScriptEditor::OnDebugMode>)
    EVT_MENU(CommandWindowId(ID_BUILD_CONTINUE), CScriptEditor::OnButton<&CScriptEditor::OnContinue>)
    EVT_MENU(CommandWindowId(ID_BUILD_STEP), CScriptEditor::OnButton<&CScriptEditor::OnStep>)
    EVT_MENU(CommandWindowId(ID_BUILD_TERMINATE), CScriptEditor::OnButton<&CScriptEditor::OnBuildTerminate>)
    EVT_MENU(CommandWindowId(ID_BUILD_TOGGLE_BREAKPOINT), CScriptEditor::OnButton<&CScriptEditor::OnToggleBreakpoint>)
    EVT_MENU(CommandWindowId(ID_BUILD_CLEAR_BREAKPOINTS), CScriptEditor::OnButton<&CScriptEditor::OnClearBreakpoints>)
    EVT_UPDATE_UI(CommandWindowId(ID_BUILD_RUN_SCRIPT), CScriptEditor::UpdateRunControls)
    EVT_UPDATE_UI(CommandWindowId(ID_BUILD_DEBUG_MODE), CScriptEditor::UpdateRunControls)
    EVT_UPDATE_UI(CommandWindowId(ID_BUILD_CONTINUE), CScriptEditor::UpdateRunControls)
    EVT_UPDATE_UI(CommandWindowId(ID_BUILD_STEP), CScriptEditor::UpdateRunControls)
    EVT_UPDATE_UI(CommandWindowId(ID_BUILD_TERMINATE), CScriptEditor::UpdateRunControls)
    EVT_UPDATE_UI(CommandWindowId(ID_BUILD_TOGGLE_BREAKPOINT), CScriptEditor::UpdateRunControls)
    EVT_MENU(CommandWindowId(ID_FILE_NEW), CScriptEditor::OnButton<&CScriptEditor::OnFileNew>)
    EVT_MENU(CommandWindowId(ID_FILE_OPEN), CScriptEditor::OnButton<&CScriptEditor::OnFileOpen>)
    EVT_MENU(CommandWindowId(ID_FILE_SAVE), CScriptEditor::OnButton<&CScriptEditor::OnFileSave>)
    EVT_MENU(CommandWindowId(ID_FILE_EXAMPLES), CScriptEditor::OnButton<&CScriptEditor::OnFileExamples>)
    EVT_MENU(CommandWindowId(ID_FILE_ON_THE_WEB), CScriptEditor::OnButton<&CScriptEditor::OnFileOnTheWeb>)
    EVT_MENU(CommandWindowId(ID_EDIT_UNDO), CScriptEditor::OnButton<&CScriptEditor::OnEditUndo>)
    EVT_MENU(CommandWindowId(ID_EDIT_REDO), CScriptEditor::OnButton<&CScriptEditor::OnEditRedo>)
    EVT_MENU(CommandWindowId(ID_EDIT_COPY), CScriptEditor::OnButton<&CScriptEditor::OnEditCopy>)
    EVT_MENU(CommandWindowId(ID_EDIT_PASTE), CScriptEditor::OnButton<&CScriptEditor::OnEditPaste>)
    EVT_MENU(CommandWindowId(ID_EDIT_SELECT_ALL), CScriptEditor::OnButton<&CScriptEditor::OnEditSelectAll>)
    EVT_MENU(CommandWindowId(ID_EDIT_VIEW_WHITESPACE), CScriptEditor::OnButton<&CScriptEditor::OnViewWhitespace>)
    EVT_MENU(CommandWindowId(ID_TOOLS_EDIT_USER_LIBRARY), CScriptEditor::OnButton<&CScriptEditor::OnToolsEditUserLibrary>)
    EVT_MENU(CommandWindowId(ID_TOOLS_PURGE_GLOBALS), CScriptEditor::OnButton<&CScriptEditor::OnToolsPurgeGlobals>)
    EVT_MENU(CommandWindowId(ID_TOOLS_OPEN_SAVE_FOLDER), CScriptEditor::OnButton<&CScriptEditor::OnToolsOpenSaveFolder>)
    EVT_MENU(CommandWindowId(ID_TOOLS_SLIDER_HELPER), CScriptEditor::OnButton<&CScriptEditor::OnToolsSliderHelper>)
    EVT_BUTTON(IDC_OPEN_SAVE_FOLDER, CScriptEditor::OnButton<&CScriptEditor::OnBnClickedOpenSaveFolder>)
    EVT_UPDATE_UI(CommandWindowId(ID_FILE_NEW), CScriptEditor::UpdateCommandControls)
    EVT_UPDATE_UI(CommandWindowId(ID_FILE_OPEN), CScriptEditor::UpdateCommandControls)
    EVT_UPDATE_UI(CommandWindowId(ID_FILE_EXAMPLES), CScriptEditor::UpdateCommandControls)
    EVT_UPDATE_UI(CommandWindowId(ID_EDIT_UNDO), CScriptEditor::UpdateCommandControls)
    EVT_UPDATE_UI(CommandWindowId(ID_EDIT_REDO), CScriptEditor::UpdateCommandControls)
    EVT_UPDATE_UI(CommandWindowId(ID_EDIT_COPY), CScriptEditor::UpdateCommandControls)
    EVT_UPDATE_UI(CommandWindowId(ID_EDIT_PASTE), CScriptEditor::UpdateCommandControls)
    EVT_UPDATE_UI(CommandWindowId(ID_EDIT_VIEW_WHITESPACE), CScriptEditor::UpdateCommandControls)
    EVT_UPDATE_UI(CommandWindowId(ID_TOOLS_EDIT_USER_LIBRARY), CScriptEditor::UpdateCommandControls)
    EVT_UPDATE_UI(CommandWindowId(ID_TOOLS_SLIDER_HELPER), CScriptEditor::UpdateCommandControls)
    EVT_CONTEXT_MENU(CScriptEditor::OnContextMenu)
    EVT_LISTBOX(IDC_VARIABLE_LIST, CScriptEditor::OnVariableSelChange)
    EVT_LISTBOX_DCLICK(IDC_VARIABLE_LIST, CScriptEditor::OnVariableDblClk)
    EVT_LISTBOX_DCLICK(IDC_CATALOGUE_LIST, CScriptEditor::OnCatalogueDblClk)
    EVT_TIMER(kIdleTimer, CScriptEditor::OnTimer)
    EVT_TIMER(kHoldTimer, CScriptEditor::OnHoldTimer)
    EVT_CLOSE(CScriptEditor::OnClose)
    EVT_CHAR_HOOK(CScriptEditor::OnCharHook)
wxEND_EVENT_TABLE()

CScriptEditor::CScriptEditor(wxWindow* parent)
    : m_pParent(parent), m_IdleTimer(this, kIdleTimer), m_HoldTimer(this, kHoldTimer)
{
}

CScriptEditor::~CScriptEditor() { ReleaseInterpreter(); }

// ---- Window and modal loop ------------------------------------------------------------------------

bool CScriptEditor::Create()
{
    const long style = wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX);
    if (!wxFrame::Create(m_pParent, wxID_ANY, ScriptEditorTemplate.caption, wxDefaultPosition, wxDefaultSize,
                         m_pParent ? style | wxFRAME_FLOAT_ON_PARENT : style))
        return false;
    // The editor runs as a dialog does: the toolkit layer then passes the title bar's close on
    // also while the macro editor below runs modally; and, from the first text put in, no key
    // or event of its controls goes on to the macro editor, its parent.
    SetExtraStyle(GetExtraStyle() | wxTOPLEVEL_EX_DIALOG | wxWS_EX_BLOCK_EVENTS);

    auto* menuBar = new wxMenuBar;
    for (const ScriptEditorMenu& menu : ScriptEditorMenus) {
        auto* popup = new wxMenu;
        for (const ScriptEditorMenuItem& item : menu.items) {
            if (!item.text)
                break;
            if (item.id == 0)
                popup->AppendSeparator();
            else if (item.id == ID_BUILD_DEBUG_MODE || item.id == ID_EDIT_VIEW_WHITESPACE ||
                     item.id == ID_TOOLS_EDIT_USER_LIBRARY)
                popup->AppendCheckItem(CommandWindowId(item.id), item.text);
            else
                popup->Append(CommandWindowId(item.id), item.text);
        }
        menuBar->Append(popup, menu.title);
    }
    SetMenuBar(menuBar);
    ConnectNestedMenuBar(*menuBar);
    CreateEditorToolBar();

    // The template's controls live on a panel, which gives them the dialog's keyboard navigation;
    // where the screen is too small for the template, its panes give up room (ScriptEditorFit.cpp).
    auto* panel = new wxScrolled<wxPanel>(this);
    m_pPanel = panel;
    m_pPanel->SetFont(platform::DialogFont());
    const wxSize templateSize(platform::DialogXToPixels(ScriptEditorTemplate.cx),
                              platform::DialogYToPixels(ScriptEditorTemplate.cy));
    SetClientSize(templateSize);
    // The catalogue's descriptions and examples are wider than the list: it scrolls sideways.
    const int sidewaysLists[] = {IDC_CATALOGUE_LIST};
    platform::BuildTemplateControls(*m_pPanel, ScriptEditorTemplate.controls, OwnerDrawnControls({}, sidewaysLists));
    DoDataExchange();
    FitOnScreen(*panel, templateSize);
    if (m_pParent)
        CentreOnParent();
    else
        Centre();
    return true;
}

void CScriptEditor::DoDataExchange()
{
    const auto find = [this](int id) { return platform::FindTemplateControl(*m_pPanel, id); };
    m_VariableList = dynamic_cast<CGridListBox*>(find(IDC_VARIABLE_LIST));
    m_CatalogueList = dynamic_cast<CGridListBox*>(find(IDC_CATALOGUE_LIST));
    m_AssignEdit = dynamic_cast<wxTextCtrl*>(find(IDC_VARIABLE_ASSIGN));
    m_btnRun = dynamic_cast<wxButton*>(find(IDC_RUN_SCRIPT));
    m_btnTerminate = dynamic_cast<wxButton*>(find(IDC_TERMINATE));
    m_btnOpenSaveFolder = dynamic_cast<wxButton*>(find(IDC_OPEN_SAVE_FOLDER));
    m_btnOk = dynamic_cast<wxButton*>(find(1));
    m_btnCancel = dynamic_cast<wxButton*>(find(2));
}

int CScriptEditor::DoModal()
{
    assert(m_pBasic && "the script editor needs the interpreter");
    if (!Create())
        return wxID_CANCEL;
    OnInitDialog();
    {
        // The caller's windows take no input until the editor ends, as under a modal dialog.
        NestedWindow nested(*this);
        Show();
        Raise();
        m_pModalLoop = std::make_unique<wxGUIEventLoop>();
        m_pModalLoop->Run();
        m_pModalLoop.reset();
        m_IdleTimer.Stop();
        m_HoldTimer.Stop();
        Hide();
    }
    ReleaseInterpreter();
    return m_nModalResult;
}

void CScriptEditor::UseMainDialog(CPadwrightDlg& mainDlg)
{
    m_pBasic = &mainDlg.m_Basic;
    m_pBasicLock = &mainDlg.m_BasicLock;
    m_pMidiService = &mainDlg.GetMidiService();
}

void CScriptEditor::EndModal(int result)
{
    m_IdleTimer.Stop();
    m_nModalResult = result;
    if (m_pModalLoop)
        m_pModalLoop->Exit();
}

void CScriptEditor::OnInitDialog()
{
    g_nTestMidiOutDevice = m_nMidiOutDevice;
    g_pTestMidiService = m_pMidiService;
    m_btnTerminate->Hide();

    const double scale = platform::MenuFontHeight() / 12.0;
    const int variableWidths[] = {0, static_cast<int>(40 * scale), static_cast<int>(100 * scale), static_cast<int>(400 * scale)};
    std::copy(std::begin(variableWidths), std::end(variableWidths), m_VariableList->columnWidth);
    m_VariableList->columnCount = 4;
    m_VariableList->shortenBrackets = 1;
    m_VariableList->rowNumbers = 0;
    m_VariableList->selectionFrame = 0;
    const int catalogueWidths[] = {0, static_cast<int>(150 * scale), static_cast<int>(400 * scale), static_cast<int>(200 * scale)};
    std::copy(std::begin(catalogueWidths), std::end(catalogueWidths), m_CatalogueList->columnWidth);
    m_CatalogueList->columnCount = 4;
    m_CatalogueList->rowNumbers = 0;
    m_CatalogueList->selectionFrame = 0;

    m_pOutputWnd = new COutputWnd;
    m_pOutputWnd->CreateInPlace(platform::FindTemplateControl(*m_pPanel, IDC_OUTPUT_PLACEHOLDER), m_pPanel);
    CreateTabStrip();

    // The interpreter may still be running a macro that was under way when the editor opened:
    // the editor then waits for it without blocking, and nothing runs until it holds it.
    if (!TryHoldInterpreter()) {
        m_HoldTimer.Start(kHoldRetryMs);
        PrintBanner();
        m_pOutputWnd->AddText(L">\a07,01Waiting for the running macro to end...", true);
    }
    FillVariableList(L"");
    FillLanguageCatalogue();
    EnableOk(false);

    wxWindow* placeholder = platform::FindTemplateControl(*m_pPanel, IDC_SCRIPT_TEXT_PLACEHOLDER);
    m_pEditCtrl = new CScriptTextCtrl(m_pPanel, 1, placeholder->GetPosition(), placeholder->GetSize());
    placeholder->Hide();
    m_pEditCtrl->MoveAfterInTabOrder(placeholder);
    SetEditFont();
    // The editor's own context menu (Copy, Paste, Compile) in place of the control's.
    m_pEditCtrl->UsePopUp(wxSTC_POPUP_NEVER);
    if (platform::ProfileValues().GetProfileInt(L"Editor", L"ViewWhiteSp", 0) != 0)
        m_pEditCtrl->SetViewWhiteSpace(wxSTC_WS_VISIBLEALWAYS);
    m_bDebugMode = false;
    ShowBreakpoints(false, 0xE6E6E6);
    // Without its settings the text is simply not coloured.
    if (const auto settings = FindTextResource(EDITOR_XML_SETTINGS, IDR_EDITOR_XML_SETTINGS))
        m_pEditCtrl->LoadSettingsFromText(*settings);
    RemoveStopMarkers();

    if (m_strScript.empty()) {
        m_pEditCtrl->SetScriptText(StartText());
    } else {
        ColourNamesInText(m_strScript);
        m_pEditCtrl->SetScriptText(m_strScript);
    }
    ColourLibraryFunctions();
    m_pEditCtrl->EmptyUndoBuffer();
    m_pEditCtrl->SetSavePoint();
    m_pEditCtrl->SetFocus();
    m_IdleTimer.Start(kIdleTimerMs);
}

std::wstring CScriptEditor::StartText()
{
    const std::wstring path = CUserDiffData(L"Padwright", L"Scripts").FindFile(L"empty.script");
    // Its form is the form the next save writes, as for any file loaded.
    if (auto text = path.empty() ? std::nullopt : m_FileState.Load(path))
        return std::move(*text);
    return kStartText;
}

// ---- The interpreter --------------------------------------------------------------------------------

bool CScriptEditor::TryHoldInterpreter()
{
    if (!m_bHoldsInterpreter) {
        if (m_pBasicLock && !m_pBasicLock->try_lock())
            return false;
        m_bHoldsInterpreter = true;
        m_HoldTimer.Stop();
        m_pBasic->Reset();
        m_pBasic->LoadGlobals();
        m_pBasic->m_nMIDIValue = 100;
        // A release macro's trigger is its note plus 2000; a controller stays 1000 + number.
        m_pBasic->m_nMIDINote = m_nTriggerCode >= 2000 ? m_nTriggerCode - 2000 : m_nTriggerCode;
        RegisterScriptEditorHostFunctions(*m_pBasic);
        m_pBasic->m_pOutputWnd = m_pOutputWnd;
        PrintBanner();
    }
    return true;
}

void CScriptEditor::ReleaseInterpreter()
{
    if (!m_bHoldsInterpreter)
        return;
    // Macro runs write nowhere; this console goes with the window.
    if (m_pBasic->m_pOutputWnd == m_pOutputWnd)
        m_pBasic->m_pOutputWnd = nullptr;
    g_pTestMidiService = nullptr;
    m_bHoldsInterpreter = false;
    if (m_pBasicLock)
        m_pBasicLock->unlock();
}

void CScriptEditor::OnHoldTimer(wxTimerEvent&)
{
    if (TryHoldInterpreter())
        FillVariableList(L"");
}

void CScriptEditor::PrintBanner()
{
    m_pOutputWnd->Clear();
    m_pOutputWnd->AddText(L">\a14,01Vexlo Script 2.01   \a12,01F5 runs the script; Build - Debug Mode shows the break points", true);
    if (m_bHoldsInterpreter && !m_pBasic->m_LibraryFunctions.empty()) {
        m_pOutputWnd->AddText(platform::NarrowToWide(platform::CFormat(">\a14,01Loaded %d function(s) from User Library",
                                                                       static_cast<int>(m_pBasic->m_LibraryFunctions.size()))),
                              true);
    }
    m_pOutputWnd->AddText(L">", true);
}

// ---- Text ---------------------------------------------------------------------------------------------

std::wstring CScriptEditor::GetScriptText() const { return m_pEditCtrl->GetText().ToStdWstring(); }

void CScriptEditor::SetEditFont()
{
    // A fixed-pitch face as high as the menu font (pixels at 96 dpi are three quarters of a point).
    const double points = platform::MenuFontHeight() * 0.75 / platform::DisplayScale();
    m_pEditCtrl->SetEditFont(wxFont(wxFontInfo(points).Family(wxFONTFAMILY_TELETYPE).FaceName("Liberation Mono")));
}

void CScriptEditor::ReplaceScriptText(const std::wstring& text)
{
    m_pEditCtrl->SetScriptText(text);
    RemoveStopMarkers();
    RemoveAllBreakpoints();
    m_bPaused = false;
    EnableOk(false);
}

bool CScriptEditor::IsTextOfLastCleanRun() const
{
    return m_bOkEnabled && platform::WideToNarrow(GetScriptText()) == m_strCleanText;
}

void CScriptEditor::EnableOk(bool enable)
{
    m_bOkEnabled = enable;
    if (!enable)
        m_strCleanText.clear();
    m_btnOk->Enable(enable);
}

// ---- OK, Cancel, close, timer, keys -------------------------------------------------------------------

void CScriptEditor::OnBnClickedOk()
{
    if (m_bInRun)
        return;
    // The macro gets the interpreter's last compile with the text: they must be the same text.
    if (!IsTextOfLastCleanRun()) {
        wxMessageBox(kModifiedMessage, ScriptEditorTemplate.caption, wxOK, this);
        return;
    }
    if (m_bUserLibraryMode) {
        SaveUserLibrary();
        return;
    }
    m_strScript = GetScriptText();
    EndModal(wxID_OK);
}

void CScriptEditor::OnBnClickedCancel()
{
    if (m_bInRun)
        return;
    // In User Library mode Cancel only leaves the library unsaved.
    if (m_bUserLibraryMode) {
        LeaveUserLibrary();
        return;
    }
    EndModal(wxID_CANCEL);
}

void CScriptEditor::OnSaveAndExit()
{
    if (m_bOkEnabled) {
        OnBnClickedOk();
        return;
    }
    if (wxMessageBox(L"The script needs to be compiled without error first before it can be accepted and saved.\n\n"
                     L"Exit without Saving?",
                     ScriptEditorTemplate.caption, wxYES_NO, this) == wxYES)
        OnBnClickedCancel();
}

void CScriptEditor::OnClose(wxCloseEvent& event)
{
    // The window stays while a script runs: closing only stops the run; the next close ends it.
    if (event.CanVeto())
        event.Veto();
    if (m_bInRun) {
        TerminateRequest();
        return;
    }
    OnBnClickedCancel();
}

void CScriptEditor::OnTimer(wxTimerEvent&)
{
    if (m_bBlinkCursor) {
        m_pOutputWnd->m_bCursorOn = !m_pOutputWnd->m_bCursorOn;
        m_pOutputWnd->Refresh();
    } else {
        m_pOutputWnd->m_bCursorOn = false;
    }
    if (!m_pEditCtrl->IsModified())
        return;
    RemoveStopMarkers();
    if (m_bOkEnabled)
        EnableOk(false);
    EnablePauseTabs(false);
    if (m_bPaused) {
        m_pBasic->OutputText(">\a12,01Script has been modified. \r\n>\a12,01Debugging Stopped ", true, true);
        m_pOutputWnd->ClearStatusText();
    }
    m_bPaused = false;
}

void CScriptEditor::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER && key != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    // Enter and Esc never end the editor; in the text they are the text's own keys.
    const wxWindow* focus = FindFocus();
    if (focus == m_pEditCtrl) {
        event.Skip();
        return;
    }
    if (focus == m_AssignEdit)
        AssignVariableFromEdit();
}
