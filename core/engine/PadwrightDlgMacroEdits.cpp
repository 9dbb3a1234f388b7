// The flows on macros that exist: moving the selected macro to a learned trigger, finding the
// macro of a learned trigger in the list, opening the editor on the selected macro, deleting it.
#include "core/engine/PadwrightDlg.h"

namespace {

constexpr wchar_t kRemapPrompt[] = L"Press the pad/key on the MIDI device you want to remap the selected macro to.";
constexpr wchar_t kLocatePrompt[] =
    L"Press the pad/key on the MIDI device to locate and select its associated macro in the list";
constexpr wchar_t kNoMacroOnTrigger[] = L"The Trigger doesn't yet have any macro";

}  // namespace

void CPadwrightDlg::OnBnClickedRemapMacro()
{
    UpdateData(true);
    CMacro* old = GetSelectedMacro();
    if (!old || old == m_pEditedMacro)
        return;
    const LearnResult result = LearnFreeTrigger(kRemapPrompt, L"", AssignedTrigger::Refuse);
    if (result.outcome == LearnOutcome::Assigned)
        return;
    if (result.outcome == LearnOutcome::Free) {
        ClearLearnMode();
        CMacro* moved = result.device->AddMacro();
        moved->CopyFrom(*old, false);
        // The copy leaves out what belongs to the pad rather than the run: its light's channel,
        // and the recording that waits for the macro.
        moved->padColourChannel = old->padColourChannel;
        moved->isRecordingTarget = old->isRecordingTarget;
        moved->UpdateKeyOffFlag();
        if (old->setPadColour) {
            old->setPadColour = 0;
            SendMacroLed(old);
        }
        if (m_pRecordingTarget == old)
            m_pRecordingTarget = moved;
        m_MacroSet.DeleteMacro(old);

        const int trigger = result.learned.trigger;
        const int value = result.learned.value;
        moved->trigger = trigger;
        if (value != 0)
            moved->threshold = 30;
        if (trigger >= TRIGGER_CC_OFFSET && value < 127)
            moved->threshold = 0;
        moved->triggerText = FormatTriggerLabel(trigger);
        if (moved->setPadColour)
            SendMacroLed(moved);
    }
    FinishLearnFlow();
}

void CPadwrightDlg::OnBnClickedLocate()
{
    const auto learned = RunLearnDialog(kLocatePrompt, L"");
    ClearLearnMode();
    const CMacroDevice* device = learned ? m_MacroSet.FindDevice(learned->deviceId) : nullptr;
    if (!device)
        return;
    const CMacro* macro = device->FindMacro(learned->trigger);
    if (!macro) {
        View().MessageBox(kNoMacroOnTrigger, MessageBoxButtons::Ok);
        return;
    }
    const int row = m_MacroSet.GetGlobalIndexOfMacro(macro);
    m_MacroList->SetCurSel(row);
    m_MacroList->SetTopIndex(row);
    UpdateMacroButtons();
}

void CPadwrightDlg::OnBnClickedEdit()
{
    CMacro* macro = GetSelectedMacro();
    if (!macro)
        return;
    EditMacro(macro, false);
    FillMacroList();
    SaveSettingsFile();
}

void CPadwrightDlg::OnLbnDblclkMacroList()
{
    OnBnClickedEdit();
}

void CPadwrightDlg::OnBnClickedDelete()
{
    CMacro* macro = GetSelectedMacro();
    // The macro editor's macro goes only with the editor.
    if (macro && macro == m_pEditedMacro)
        return;
    if (macro) {
        if (macro->setPadColour) {
            macro->setPadColour = 0;
            SendMacroLed(macro);
        }
        // A recording under way lands nowhere rather than in a macro that is gone.
        if (m_pRecordingTarget == macro)
            m_pRecordingTarget = nullptr;
        m_MacroSet.DeleteMacro(macro);
        FillMacroList();
    }
    SaveSettingsFile();
}
