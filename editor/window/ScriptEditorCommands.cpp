// The script editor's commands beside running and debugging: the script files (New, Open,
// Examples, Save), the help page, the edit commands, the whitespace view, User Library editing,
// purging the global variables, the folder scripts write to, the slider helper and the context
// menus of the text and of the console.
#include "editor/window/ScriptEditor.h"

#include "editor/console/OutputWnd.h"
#include "editor/slider/SliderHelperDlg.h"
#include "editor/tabs/MicroTab.h"
#include "editor/text/ScriptTextCtrl.h"
#include "platform/files/TextEncoding.h"
#include "platform/files/UserDiffData.h"
#include "platform/system/Launcher.h"
#include "platform/ui/ProfileValues.h"
#include "res/ScriptEditorTemplate.h"
#include "script/interpreter/Basic.h"
#include "ui/main/FileDialog.h"
#include "ui/nest/NestedMenus.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

namespace {

constexpr wchar_t kScriptFilter[] = L"Keyboard Macro Script (*.script)|*.script";
constexpr wchar_t kNewScriptText[] = L"//My Script\n";
constexpr wchar_t kHelpPage[] = L"https://www.padwright.org/vexlo-script/";
constexpr std::uint32_t kConstantColour = 0xFF00EE;
constexpr std::uint32_t kScriptFunctionColour = 0x02378E;
constexpr wchar_t kLibraryNotRunMessage[] =
    L"Script was Modified, You need to first Run the Script without any errors before it can be accepted!";

// Context menus: of the text (157) and of the console (158), under the ids the toolkit takes.
constexpr int ID_CONTEXT_COPY = CommandWindowId(32790);
constexpr int ID_CONTEXT_PASTE = CommandWindowId(32791);
constexpr int ID_CONTEXT_COMPILE = CommandWindowId(32792);
constexpr int ID_CONTEXT_COPY_ALL = CommandWindowId(32794);

std::wstring UserScriptsFolder() { return CUserDiffData(L"Padwright", L"Scripts").GetDataFolder(); }

// A chooser of script files: a name saved without an extension is a script file.
FileDialogRequest ScriptFileDialog(FileDialogKind kind, const std::wstring& title, const std::wstring& folder,
                                   const std::wstring& fileName)
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.folder = folder;
    request.fileName = fileName;
    request.filter = kScriptFilter;
    request.defaultExtension = L"*.script";
    return request;
}

}  // namespace

// ---- Files -----------------------------------------------------------------------------------------

void CScriptEditor::OnFileNew()
{
    if (wxMessageBox(L"Create new empty script?", ScriptEditorTemplate.caption, wxYES_NO, this) != wxYES)
        return;
    ReplaceScriptText(kNewScriptText);
    m_FileState.ForgetFileName();
}

void CScriptEditor::OnFileOpen() { OpenScriptFile(UserScriptsFolder(), L"Load Script"); }

void CScriptEditor::OnFileExamples()
{
    OpenScriptFile(CUserDiffData(L"Padwright", L"Scripts").GetProgramSubFolder(), L"Load Example Script");
}

void CScriptEditor::OpenScriptFile(const std::wstring& folder, const std::wstring& title)
{
    const auto chosen = RunFileDialog(this, ScriptFileDialog(FileDialogKind::Open, title, folder, L""));
    if (!chosen)
        return;
    const std::wstring& path = *chosen;
    // Nothing changes when the file cannot be read: not the text, nor the name a Save proposes.
    platform::FileReadError error = platform::FileReadError::Unreadable;
    const std::optional<std::wstring> text = m_FileState.Open(path, &error);
    if (!text) {
        const std::wstring why =
            platform::IsRefusedFile(error) ? L": " + platform::FileReadErrorText(error, kMaxScriptFileBytes) : L"";
        wxMessageBox(L"The script \"" + path + L"\" could not be read" + why + L".", ScriptEditorTemplate.caption,
                     wxOK | wxICON_ERROR, this);
        return;
    }
    m_pEditCtrl->RemoveWordsOfColor(kScriptFunctionColour);
    m_pEditCtrl->RemoveWordsOfColor(kConstantColour);
    ReplaceScriptText(*text);
    ColourNamesInText(*text);
}

void CScriptEditor::OnFileSave()
{
    const auto chosen =
        RunFileDialog(this, ScriptFileDialog(FileDialogKind::Save, L"Save Script", UserScriptsFolder(), m_FileState.FileName()));
    if (!chosen)
        return;
    const std::wstring& path = *chosen;
    std::error_code error;
    if (!m_FileState.Save(path, GetScriptText(), &error)) {
        wxMessageBox(L"The script could not be saved to \"" + path + L"\": " + platform::NarrowToWide(error.message()) +
                         L".\nThe file there is unchanged.",
                     ScriptEditorTemplate.caption, wxOK | wxICON_ERROR, this);
        return;
    }
    m_pEditCtrl->SetSavePoint();
}

void CScriptEditor::OnFileOnTheWeb()
{
    const std::unique_ptr<platform::Launcher> launcher = platform::CreateLauncher();
    if (!launcher || launcher->Open(platform::WideToNarrow(kHelpPage)))
        wxMessageBox(std::wstring(L"Can't open default browser, please go to ") + kHelpPage,
                     ScriptEditorTemplate.caption, wxOK, this);
}

// ---- Edit ------------------------------------------------------------------------------------------

// The edit commands act on the script text; in the assignment field the field's own.
void CScriptEditor::OnEditUndo() { m_pEditCtrl->Undo(); }
void CScriptEditor::OnEditRedo() { m_pEditCtrl->Redo(); }

void CScriptEditor::OnEditCopy()
{
    if (FindFocus() == m_AssignEdit)
        m_AssignEdit->Copy();
    else if (m_pEditCtrl->CanCopy())
        m_pEditCtrl->Copy();
}

void CScriptEditor::OnEditPaste()
{
    if (FindFocus() == m_AssignEdit)
        m_AssignEdit->Paste();
    else if (m_pEditCtrl->CanPaste())
        m_pEditCtrl->Paste();
}

void CScriptEditor::OnEditSelectAll()
{
    if (FindFocus() == m_AssignEdit)
        m_AssignEdit->SelectAll();
    else
        m_pEditCtrl->SelectAll();
}

void CScriptEditor::OnViewWhitespace()
{
    const bool show = m_pEditCtrl->GetViewWhiteSpace() == wxSTC_WS_INVISIBLE;
    m_pEditCtrl->SetViewWhiteSpace(show ? wxSTC_WS_VISIBLEALWAYS : wxSTC_WS_INVISIBLE);
    platform::ProfileValues().WriteProfileInt(L"Editor", L"ViewWhiteSp", show ? 1 : 0);
}

// ---- User Library ----------------------------------------------------------------------------------

void CScriptEditor::OnToolsEditUserLibrary()
{
    if (m_bUserLibraryMode) {
        // The second call is the library's Save.
        if (m_bOkEnabled)
            OnBnClickedOk();
        else
            wxMessageBox(kLibraryNotRunMessage, ScriptEditorTemplate.caption, wxOK, this);
        return;
    }
    // The script waits in memory: nothing on disk can fail or go stale meanwhile.
    m_FileState.Park(GetScriptText());
    m_pEditCtrl->RemoveWordsOfColor(kScriptFunctionColour);
    m_pEditCtrl->RemoveWordsOfColor(kConstantColour);
    m_LibraryFunctionNames.clear();
    m_pBasic->ListLibraryFunctions(&m_LibraryFunctionNames);
    m_btnOk->SetLabel(L"Save");
    m_bUserLibraryMode = true;
    PrintBanner();
    const std::wstring source = platform::NarrowToWide(m_pBasic->GetLibrarySource());
    ReplaceScriptText(source);
    ColourNamesInText(source);
}

void CScriptEditor::SaveUserLibrary()
{
    // The table and tokens saved are those of the last run, which OK has tied to this text.
    m_pBasic->MakeFunctionLibrary(platform::WideToNarrow(GetScriptText()));
    m_pBasic->m_LibraryTokenizer.CopyTokenList(&m_pBasic->m_Tokenizer);
    if (!m_pBasic->SaveFunctionLibrary()) {
        wxMessageBox(L"The User Library could not be saved; it stays open here.", ScriptEditorTemplate.caption,
                     wxOK | wxICON_ERROR, this);
        return;
    }
    LeaveUserLibrary();
}

void CScriptEditor::LeaveUserLibrary()
{
    m_pEditCtrl->RemoveWordsOfColor(kScriptFunctionColour);
    m_pEditCtrl->RemoveWordsOfColor(kConstantColour);
    m_bUserLibraryMode = false;
    const std::wstring text = m_FileState.TakeParked().value_or(kNewScriptText);
    ReplaceScriptText(text);
    ColourNamesInText(text);
    m_btnOk->SetLabel(L"OK");
    for (const std::wstring& name : m_LibraryFunctionNames)
        m_pEditCtrl->RemoveWordColor(platform::WideToNarrow(name));
    ColourLibraryFunctions();
    PrintBanner();
}

// ---- Tools -----------------------------------------------------------------------------------------

void CScriptEditor::OnToolsPurgeGlobals()
{
    if (wxMessageBox(L"Purge all global variables?", ScriptEditorTemplate.caption, wxYES_NO, this) != wxYES)
        return;
    // A paused run is dropped and debug mode left, as a press on the Output tab does.
    m_bPaused = false;
    m_TabStrip->SelectTab(0);
    if (m_bDebugMode)
        SetDebugMode(false);
    m_pBasic->ClearGlobals();
    FillVariableList(L"");
}

void CScriptEditor::OpenFolder(const std::wstring& folder)
{
    if (const std::unique_ptr<platform::Launcher> launcher = platform::CreateLauncher())
        (void)launcher->Open(platform::WideToNarrow(folder));
}

void CScriptEditor::OnToolsOpenSaveFolder()
{
    OpenFolder(m_pBasic->m_strLastFileFolder.empty() ? m_pBasic->GetFileFolderPath() : m_pBasic->m_strLastFileFolder);
}

void CScriptEditor::OnBnClickedOpenSaveFolder() { OpenFolder(m_pBasic->m_strLastFileFolder); }

void CScriptEditor::OnToolsSliderHelper()
{
    CSliderHelperDlg helper(this);
    helper.m_strText = m_pEditCtrl->GetSelectedText().ToStdWstring();
    if (helper.DoModal() != wxID_OK)
        return;
    m_pEditCtrl->ReplaceSelection(helper.GetReplacementText());
}

// ---- Context menus ---------------------------------------------------------------------------------

void CScriptEditor::OnContextMenu(wxContextMenuEvent& event)
{
    const wxWindow* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (window == m_pEditCtrl) {
        wxMenu menu;
        menu.Append(ID_CONTEXT_COPY, L"Copy");
        menu.Append(ID_CONTEXT_PASTE, L"Paste");
        menu.AppendSeparator();
        menu.Append(ID_CONTEXT_COMPILE, L"Compile");
        ConnectNestedMenu(menu);
        switch (GetPopupMenuSelectionFromUser(menu)) {
        case ID_CONTEXT_COPY:
            if (m_pEditCtrl->CanCopy())
                m_pEditCtrl->Copy();
            break;
        case ID_CONTEXT_PASTE:
            if (m_pEditCtrl->CanPaste())
                m_pEditCtrl->Paste();
            break;
        case ID_CONTEXT_COMPILE:
            RunScript(false, false);
            break;
        default:
            break;
        }
        return;
    }
    if (window == m_pOutputWnd) {
        wxMenu menu;
        menu.Append(ID_CONTEXT_COPY, L"Copy Selected");
        menu.Append(ID_CONTEXT_COPY_ALL, L"Copy All");
        menu.Enable(ID_CONTEXT_COPY, m_pOutputWnd->m_nSelectedLine >= 0);
        ConnectNestedMenu(menu);
        switch (GetPopupMenuSelectionFromUser(menu)) {
        case ID_CONTEXT_COPY:
            m_pOutputWnd->CopySelectedLine();
            break;
        case ID_CONTEXT_COPY_ALL:
            m_pOutputWnd->CopyAll();
            break;
        default:
            break;
        }
        return;
    }
    event.Skip();
}

// ---- Enabled and checked states --------------------------------------------------------------------

void CScriptEditor::UpdateCommandControls(wxUpdateUIEvent& event)
{
    switch (event.GetId()) {
    case CommandWindowId(ID_EDIT_UNDO):
        event.Enable(!m_bInRun && m_pEditCtrl->CanUndo());
        break;
    case CommandWindowId(ID_EDIT_REDO):
        event.Enable(!m_bInRun && m_pEditCtrl->CanRedo());
        break;
    case CommandWindowId(ID_EDIT_COPY):
        event.Enable(m_pEditCtrl->CanCopy() || FindFocus() == m_AssignEdit);
        break;
    case CommandWindowId(ID_EDIT_PASTE):
        event.Enable(!m_bInRun && (m_pEditCtrl->CanPaste() || FindFocus() == m_AssignEdit));
        break;
    case CommandWindowId(ID_EDIT_VIEW_WHITESPACE):
        event.Check(m_pEditCtrl->GetViewWhiteSpace() != wxSTC_WS_INVISIBLE);
        break;
    case CommandWindowId(ID_TOOLS_EDIT_USER_LIBRARY):
        event.Check(m_bUserLibraryMode);
        event.Enable(!m_bInRun);
        break;
    default:
        // New, Open, Examples and the slider helper change the text: not while a script runs.
        event.Enable(!m_bInRun);
        break;
    }
}
