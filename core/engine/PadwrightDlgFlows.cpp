// The creating flows of the macro list: each learns a trigger from the controller and makes a
// macro on it: an empty macro or a script for the editor, a one-key shortcut, a macro that
// receives the next recording or a copy of the quick macro, and the record and play keys.
#include "core/engine/PadwrightDlg.h"

namespace {

constexpr wchar_t kAddMacroPrompt[] =
    L"Press the pad/key on the MIDI device you want to use as the trigger for the Macro";
constexpr wchar_t kAddScriptPrompt[] =
    L"Press the Pad/Key/Control on the MIDI device you want to use as the trigger for the Macro";
constexpr wchar_t kAddScriptHint[] = L"Hold CTRL for Note OFF Macro";
constexpr wchar_t kAddShortcutPrompt[] =
    L"Press the Pad/Key on the MIDI device you want to use as the trigger for the Shortcut";
constexpr wchar_t kSaveQuickMacroPrompt[] =
    L"Press the Pad/Key on the MIDI device you want to Save the Quick Macro to.";
constexpr wchar_t kAssignFunctionPrompt[] = L"Press the Pad/Key on the MIDI device you want to use as ";
constexpr wchar_t kQuickMacroEmpty[] =
    L"Quick Keyboard Macro is Empty!\nYou need to record the Macro first then you can assign it to a keyboard key.";

void AppendShortcut(CMacro& macro, const DefinedShortcut& shortcut)
{
    CMacroCommand* command = macro.AddCommand();
    command->kind = CMD_KEYBOARD_SHORTCUT;
    command->virtualKey = shortcut.virtualKey;
    command->shift = shortcut.shift;
    command->ctrl = shortcut.ctrl;
    command->alt = shortcut.alt;
    command->win = shortcut.win;
}

}  // namespace

void CPadwrightDlg::OnBnClickedAddMacro()
{
    const LearnResult result = LearnFreeTrigger(kAddMacroPrompt, L"", AssignedTrigger::OpenExisting);
    if (result.outcome == LearnOutcome::Assigned)
        return;
    if (result.outcome == LearnOutcome::Free) {
        ClearLearnMode();
        EditMacro(CreateLearnedMacro(result, L"My Macro"), false);
    }
    FinishLearnFlow();
}

void CPadwrightDlg::OnBnClickedAddScript()
{
    const LearnResult result = LearnFreeTrigger(kAddScriptPrompt, kAddScriptHint, AssignedTrigger::OpenExisting);
    if (result.outcome == LearnOutcome::Assigned)
        return;
    if (result.outcome == LearnOutcome::Free) {
        ClearLearnMode();
        EditMacro(CreateLearnedMacro(result, L"My Script"), true);
    }
    FinishLearnFlow();
}

void CPadwrightDlg::OnBnClickedAddShortcut()
{
    const LearnResult result = LearnFreeTrigger(kAddShortcutPrompt, L"", AssignedTrigger::AskToOpenExisting);
    if (result.outcome == LearnOutcome::Assigned)
        return;
    if (result.outcome == LearnOutcome::Free) {
        // The learn flags stay set while the shortcut is defined, so a pad struck meanwhile
        // starts no macro.
        ShortcutRequest request;
        request.triggerText = FormatTriggerLabel(result.learned.trigger);
        request.deviceName = result.device->displayName;
        const std::optional<DefinedShortcut> shortcut = View().DefineShortcut(request);
        ClearLearnMode();
        if (shortcut && shortcut->editMacroRequested) {
            CMacro* macro = CreateLearnedMacro(result, L"My Macro");
            if (shortcut->virtualKey != 0)
                AppendShortcut(*macro, *shortcut);
            EditMacro(macro, false);
        } else if (shortcut) {
            AppendShortcut(*CreateLearnedMacro(result, shortcut->text), *shortcut);
        }
    }
    FinishLearnFlow();
}

void CPadwrightDlg::OnBnClickedAddRecording()
{
    const LearnResult result = LearnFreeTrigger(kAddMacroPrompt, L"", AssignedTrigger::AskToOpenExisting);
    if (result.outcome == LearnOutcome::Assigned)
        return;
    if (result.outcome == LearnOutcome::Free) {
        ClearLearnMode();
        CMacro* macro = CreateLearnedMacro(result, L"Recorded Macro");
        macro->isRecordingTarget = 1;
        m_pRecordingTarget = macro;
        StartRecorder();
    }
    FinishLearnFlow();
}

void CPadwrightDlg::OnBnClickedSaveQuickMacroToKey()
{
    if (m_QuickMacro.commands.empty()) {
        View().MessageBox(kQuickMacroEmpty, MessageBoxButtons::Ok);
        return;
    }
    const LearnResult result = LearnFreeTrigger(kSaveQuickMacroPrompt, L"", AssignedTrigger::Refill);
    if (result.outcome == LearnOutcome::Assigned)
        return;
    if (result.outcome == LearnOutcome::Free) {
        ClearLearnMode();
        CMacro* macro = CreateLearnedMacro(result, L"Keyboard Macro");
        macro->SetCommands(m_QuickMacro);
        EditMacro(macro, false);
    }
    FinishLearnFlow();
}

void CPadwrightDlg::OnBnClickedSetRecordKey()
{
    AssignInternalFunction(CMD_RECORD_QUICK_MACRO, L"'Quick Macro Record/Stop' command", L"Record Quick Macro");
}

void CPadwrightDlg::OnBnClickedSetPlayKey()
{
    AssignInternalFunction(CMD_PLAY_QUICK_MACRO, L"'Play Quick Macro' command", L"Play Quick Macro");
}

void CPadwrightDlg::AssignInternalFunction(int kind, const std::wstring& what, const std::wstring& name)
{
    // One record key and one play key over all devices.
    if (const CMacro* assigned = m_MacroSet.FindMacroByFirstCommand(kind)) {
        const std::wstring message = kind == CMD_RECORD_QUICK_MACRO
                                         ? L"Quick Macro Record/Stop command is already assigned to "
                                         : L"Quick Macro PLAY command is already assigned to ";
        View().MessageBox(message + assigned->triggerText, MessageBoxButtons::Ok);
        return;
    }
    const LearnResult result = LearnFreeTrigger(kAssignFunctionPrompt + what, L"", AssignedTrigger::Refill);
    if (result.outcome == LearnOutcome::Assigned)
        return;
    if (result.outcome == LearnOutcome::Free) {
        ClearLearnMode();
        CreateLearnedMacro(result, name)->AddCommand()->kind = kind;
    }
    FinishLearnFlow();
}
