// The editors of the command kinds, opened from the macro editor's edit button, a double click,
// or right after a command was added. Each changes the command in place. While the shortcut,
// text, label, Activate Window or script editor is open the main dialog learns triggers instead
// of running macros; the capture editors have the capture window take the main window and the
// macro editor off the screen instead.
#include "ui/macro-editor/CommandDlg.h"

#include "core/engine/PadwrightDlg.h"
#include "core/imaging/ISImageEx.h"
#include "core/imaging/QuickBitmap.h"
#include "platform/files/TextEncoding.h"
#include "platform/files/UserDiffData.h"
#include "ui/controls/GridListBox.h"
#include "ui/macro-editor/EditorDlg.h"
#include "ui/macro-editor/ExternalEditors.h"
#include "ui/macro-editor/MatchAnchor.h"
#include "ui/macro-editor/NumberField.h"
#include "ui/main/FileDialog.h"

#include <wx/stattext.h>


namespace {

constexpr wchar_t kTypeTextHint[] =
    L"This Macro will type text or paragraph. You can use single or multiple lines.";
constexpr wchar_t kOpenPageHint[] =
    L"Examples:\nhttps://www.example.org/help    /home/me/Documents/Projects    "
    L"smb://mediaserver/music    smb://192.168.1.20/shared";
constexpr wchar_t kBlockLabelHint[] =
    L"Define label of the Macro Block. Macro Block will not be executed, but it may be called from within a "
    L"script using CallMacroBlock. Only blocks placed bellow actual script may be called.";
constexpr wchar_t kDisplayTextNote[] =
    L"Note: Because you used DisplayText in your script, '.' has been added to the front of Macro Name to disable "
    L"showing the Macro Name on screen.";

// Trigger learning for the time an editor is open: the dispatch starts no macro and only the
// given dialog (none here) hears of learned triggers. Cleared on every way out.
class LearnModeScope {
public:
    LearnModeScope(CPadwrightDlg* mainDlg, bool swallowKeys) : m_mainDlg(mainDlg)
    {
        if (!m_mainDlg)
            return;
        m_mainDlg->m_bLearnMode = 1;
        m_mainDlg->m_bSwallowKeys = swallowKeys ? 1 : 0;
        m_mainDlg->m_pLearnDialog = nullptr;
    }
    ~LearnModeScope()
    {
        if (!m_mainDlg)
            return;
        m_mainDlg->m_pLearnDialog = nullptr;
        m_mainDlg->m_bLearnMode = 0;
        m_mainDlg->m_bSwallowKeys = 0;
    }
    LearnModeScope(const LearnModeScope&) = delete;
    LearnModeScope& operator=(const LearnModeScope&) = delete;

private:
    CPadwrightDlg* m_mainDlg;
};

CUserDiffData MatchFolder()
{
    return CUserDiffData(L"Padwright", L"Match");
}

// The anchor file of the last capture, which the capture window reads while it runs, unless the
// file is refused for its kind or its size: why, as the end of a sentence that names it; empty
// when it was not.
std::wstring FindStoredAnchor(const CMacroCommand& command, MatchCapture& capture)
{
    if (command.text.empty())
        return {};
    const std::wstring path = MatchFolder().GetDataPath(command.text);
    if (!FileExists(path))
        return {};
    capture.hasOldOffset = true;
    capture.oldOffset = wxPoint(command.x, command.y);
    const std::filesystem::path file = platform::WideToNarrow(path);
    std::wstring refusal = CISImageEx::RefusalOfFile(file);
    if (refusal.empty())
        capture.storedAnchorFile = file;
    return refusal;
}

void WriteAnchor(const CQuickBitmap& anchor, const std::wstring& name)
{
    CISImageEx image;
    if (image.Create(anchor.m_nWidth, anchor.m_nHeight, 24) != CISImageEx::kResultOk)
        return;
    anchor.ToRGB24(image.Pixels(), anchor.m_nWidth, anchor.m_nHeight);
    image.SaveToFile(platform::WideToNarrow(MatchFolder().GetDataPath(name)));
}

}  // namespace

void CCommandDlg::EditKeyboardShortcut(CMacroCommand* command)
{
    if (!m_pMainDlg)
        return;
    {
        LearnModeScope learning(m_pMainDlg, true);
        m_pMainDlg->m_strLearnedDeviceId.clear();
        ShortcutChoice choice;
        const std::size_t on = m_strTriggerLabel.find(L" on");
        if (on == std::wstring::npos) {
            choice.deviceName = m_strTriggerLabel;
        } else {
            choice.triggerText = m_strTriggerLabel.substr(0, on);
            choice.deviceName = m_strTriggerLabel.substr(std::min(on + 4, m_strTriggerLabel.size()));
        }
        if (RunShortcutDialog(this, *m_pMainDlg, choice)) {
            command->virtualKey = choice.virtualKey;
            command->shift = choice.shift;
            command->ctrl = choice.ctrl;
            command->alt = choice.alt;
            command->win = choice.win;
            command->kind = CMD_KEYBOARD_SHORTCUT;
        }
    }
    m_CommandList->SetFocus();
}

void CCommandDlg::EditMouseClick(CMacroCommand* command)
{
    if (!m_pMainDlg)
        return;
    // The capture window takes this editor and the main window off the screen itself, in the
    // way that keeps this editor's loop running.
    wxPoint point;
    if (RunPointCapture(point)) {
        command->x = point.x;
        command->y = point.y;
    }
}

void CCommandDlg::EditMatchAndClick(CMacroCommand* command)
{
    if (!m_pMainDlg)
        return;
    MatchCapture capture;
    // The capture goes on without an old anchor that was refused.
    if (const std::wstring refusal = FindStoredAnchor(*command, capture); !refusal.empty())
        MessageBox(L"The match picture \"" + MatchFolder().GetDataPath(command->text) + L"\" is not used: " + refusal + L".",
                   wxOK | wxICON_EXCLAMATION);
    if (!RunMatchCapture(capture))
        return;
    const bool newAnchor = !capture.newAnchor.IsEmpty();
    // A new picture goes to a file of this command's own; a copied command's file still
    // belongs to the command it was copied from.
    if (command->text.empty() || (newAnchor && NeedsNewMatchAnchorName(*command, m_pMainDlg->m_MacroSet))) {
        command->text = NewMatchAnchorName(MatchFolder().GetDataFolder());
        command->anchorCopied = false;
    }
    command->x = capture.clickOffset.x;
    command->y = capture.clickOffset.y;
    if (newAnchor)
        WriteAnchor(capture.newAnchor, command->text);
}

void CCommandDlg::EditTypeText(CMacroCommand* command)
{
    LearnModeScope learning(m_pMainDlg, false);
    CEditorDlg editor;
    editor.m_strText = command->text;
    editor.m_strHint = kTypeTextHint;
    editor.DoModal(this);
    command->text = editor.m_strText;
}

void CCommandDlg::EditRunOrOpen(wxWindow* parent, CMacroCommand* command, int kind)
{
    if (kind == CMD_OPEN_PAGE_OR_FOLDER) {
        CEditorDlg editor;
        editor.m_strText = command->text;
        editor.m_strHint = kOpenPageHint;
        editor.DoModal(parent);
        command->text = editor.m_strText;
        return;
    }
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.title = L"Application/Document File";
    request.fileName = command->text;
    request.filter = L"Programs|*|All Files|*||";
    request.firstFilterPrograms = true;
    request.mustExist = false;
    if (const auto path = RunFileDialog(parent, request))
        command->text = *path;
}

void CCommandDlg::EditSwapSet(wxWindow* parent, CMacroCommand* command)
{
    const auto request = FileDialogRequest::InUserFolder(FileDialogKind::Open, L"Load Set", L"Sets", L"*.kbset",
                                                         L"Keyboard Macro Set (*.kbset)|*.kbset||", L"*.kbset");
    if (const auto path = RunFileDialog(parent, request))
        command->text = *path;
}

void CCommandDlg::EditMacroBlockLabel(CMacroCommand* command)
{
    {
        LearnModeScope learning(m_pMainDlg, false);
        CEditorDlg editor;
        editor.m_bSingleLine = 1;
        editor.m_strTitle = L"Macro Block Label";
        editor.m_strText = command->text;
        editor.m_strHint = kBlockLabelHint;
        editor.DoModal(this);
        command->text = TrimWhiteSpace(editor.m_strText);
    }
    if (command->text.empty())
        command->text = L"block1";
}

void CCommandDlg::EditActivateWindow(CMacroCommand* command)
{
    LearnModeScope learning(m_pMainDlg, false);
    ActivateWindowChoice choice;
    choice.search = command->text;
    choice.matchBy = command->x;
    choice.maximize = command->y;
    if (RunActivateWindowDialog(this, choice)) {
        command->text = TrimWhiteSpace(choice.search);
        command->x = choice.matchBy;
        command->y = choice.maximize;
    }
}

void CCommandDlg::EditScript(CMacroCommand* command)
{
    UpdateData(true);
    bool displayTextUsed = false;
    {
        LearnModeScope learning(m_pMainDlg, false);
        ScriptEdit edit;
        edit.mainDlg = m_pMainDlg;
        edit.basic = m_pBasic;
        edit.triggerCode = m_pMacro->trigger;
        edit.deviceId = m_strDeviceId;
        edit.midiOutDevice = m_nOutputPort;
        edit.script = command->text;
        if (RunScriptEditor(this, edit)) {
            displayTextUsed = edit.displayTextUsed;
            if (m_pBasic)
                m_pBasic->CopyCompiledTokens(&command->scriptTokens.Tokenizer());
            command->text = edit.script;
        }
    }
    // A name beginning with "." is not shown when the macro runs: the script shows its own.
    if (displayTextUsed && !m_strName.empty() && m_strName.front() != L'.') {
        m_strName = L"." + m_strName;
        UpdateData(false);
        m_DescriptionText->SetLabel(kDisplayTextNote);
        m_DescriptionText->Show();
    }
}
