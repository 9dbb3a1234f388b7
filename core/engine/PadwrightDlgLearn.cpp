// Learning a trigger from the controller, and the frame every creating flow of the macro list
// shares: learn, check the trigger is free on its device, make the macro with the defaults a
// learned trigger gives, and close by refilling the list and saving the set.
#include "core/engine/PadwrightDlg.h"

#include "res/MainDialogIds.h"

namespace {

constexpr wchar_t kTriggerAssigned[] = L"This key has already assigned macro!";
constexpr wchar_t kTriggerAssignedEditIt[] = L"This key has already assigned macro!\nDo you want to edit it?";

// The threshold of a macro made for a learned trigger: a pad struck or a knob turned fully
// needs a firm touch; a knob learned part-way, and a release, run at any value.
int DefaultThreshold(int trigger, int value)
{
    int threshold = 0;
    if (value != 0)
        threshold = 30;
    if (trigger >= TRIGGER_CC_OFFSET && value < 127)
        threshold = 0;
    if (trigger >= TRIGGER_NOTE_OFF_OFFSET)
        threshold = 0;
    return threshold;
}

}  // namespace

std::optional<CPadwrightDlg::LearnedTrigger> CPadwrightDlg::RunLearnDialog(const std::wstring& prompt,
                                                                           const std::wstring& hint)
{
    m_bLearnMode = 1;
    m_bSwallowKeys = 1;
    m_strLearnedDeviceId.clear();
    const int result = View().RunKeyInputDlg(prompt, hint, m_pLearnDialog);
    m_pLearnDialog = nullptr;
    // Cancel learns nothing, even when an event slipped in while the dialog was closing.
    if (result != IDOK || m_strLearnedDeviceId.empty())
        return std::nullopt;
    return LearnedTrigger {m_strLearnedDeviceId, m_nLearnedTrigger, m_nLearnedValue};
}

void CPadwrightDlg::ClearLearnMode()
{
    m_pLearnDialog = nullptr;
    m_bLearnMode = 0;
    m_bSwallowKeys = 0;
}

void CPadwrightDlg::EditMacro(CMacro* macro, bool scriptMode)
{
    // One macro editor at a time: a second one would run a loop of its own on a macro that the
    // first one holds.
    if (m_pEditedMacro)
        return;
    MacroEditRequest request;
    request.macro = macro;
    request.triggerLabel = m_MacroSet.GetDeviceDisplayNameOfMacro(macro);
    request.deviceId = m_MacroSet.GetDeviceIdOfMacro(macro);
    // No output port is -1, so that a script's SendMIDI reaches no other device.
    request.outputPort = FindRunOutputDevice(request.deviceId, false);
    request.scriptMode = scriptMode;
    View().EditMacro(request);
}

CPadwrightDlg::LearnResult CPadwrightDlg::LearnFreeTrigger(const std::wstring& prompt, const std::wstring& hint,
                                                           AssignedTrigger whenAssigned)
{
    LearnResult result;
    const auto learned = RunLearnDialog(prompt, hint);
    if (!learned)
        return result;
    result.learned = *learned;
    result.device = m_MacroSet.FindDevice(learned->deviceId);
    if (!result.device)
        return result;
    CMacro* existing = result.device->FindMacro(learned->trigger);
    if (!existing) {
        result.outcome = LearnOutcome::Free;
        return result;
    }

    result.outcome = LearnOutcome::Assigned;
    ClearLearnMode();
    switch (whenAssigned) {
    case AssignedTrigger::OpenExisting:
        View().MessageBox(kTriggerAssigned, MessageBoxButtons::Ok);
        break;
    case AssignedTrigger::AskToOpenExisting:
        if (View().MessageBox(kTriggerAssignedEditIt, MessageBoxButtons::YesNo) != MessageBoxAnswer::Yes)
            return result;
        break;
    case AssignedTrigger::Refill:
        View().MessageBox(kTriggerAssigned, MessageBoxButtons::Ok);
        FillMacroList();
        SaveSettingsFile();
        return result;
    case AssignedTrigger::Refuse:
        View().MessageBox(kTriggerAssigned, MessageBoxButtons::Ok);
        return result;
    }
    EditMacro(existing, false);
    FillMacroList();
    SaveSettingsFile();
    return result;
}

CMacro* CPadwrightDlg::CreateLearnedMacro(const LearnResult& result, const std::wstring& name)
{
    CMacro* macro = result.device->AddMacro();
    macro->trigger = result.learned.trigger;
    macro->triggerText = FormatTriggerLabel(result.learned.trigger);
    macro->threshold = DefaultThreshold(result.learned.trigger, result.learned.value);
    ApplyControllerLedDefault(result.device->deviceId, macro);
    macro->name = name;
    return macro;
}

void CPadwrightDlg::FinishLearnFlow()
{
    View().Control(IDC_ACTIVE_DEVICE_LIST).SetFocus();
    ClearLearnMode();
    FillMacroList();
    SaveSettingsFile();
}

CMacro* CPadwrightDlg::GetSelectedMacro() const
{
    const int row = m_MacroList->GetCurSel();
    return row >= 0 ? m_MacroSet.GetMacroByGlobalIndex(row) : nullptr;
}
