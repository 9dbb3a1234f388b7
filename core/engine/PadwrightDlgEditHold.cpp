// What waits while the macro editor is open. The editor changes one macro of the set in place
// and keeps pointers to its commands, while the dialog stays responsive to MIDI: a pad's set
// swap, a Load or the end of a recording could otherwise free that macro under it. These wait
// for the editor's end and then happen, once the handler that ran the editor has finished
// (refilled the list and saved the set), so the user's edit and the change both take effect.
#include "core/engine/PadwrightDlg.h"

#include "core/engine/WindowMessages.h"

#include <cassert>

void CPadwrightDlg::HoldMacroForEditor(CMacro* macro)
{
    assert(!m_pEditedMacro && "one macro editor at a time");
    m_pEditedMacro = macro;
}

void CPadwrightDlg::ReleaseMacroFromEditor()
{
    m_pEditedMacro = nullptr;
    if (m_pWaitingSet || m_pWaitingTarget)
        PostMessage({WM_EDITOR_RELEASED, 0, 0, {}, {}});
}

int64_t CPadwrightDlg::OnEditorReleased(const platform::WindowMessage&)
{
    // Another editor may have opened before this message came: then it waits for that one.
    if (m_pEditedMacro || !m_pView)
        return 0;

    // The recording belongs to the old set, so it is handed over before a new set comes.
    if (m_pWaitingTarget) {
        CMacro* target = m_pWaitingTarget;
        const std::unique_ptr<CMacro> recording = std::move(m_pWaitingRecording);
        m_pWaitingTarget = nullptr;
        if (m_MacroSet.GetGlobalIndexOfMacro(target) >= 0) {
            target->isRecordingTarget = 0;
            if (!recording->commands.empty())
                target->SetCommands(*recording);
            else if (target->commands.empty())
                m_MacroSet.DeleteMacro(target);
            // A target the user gave commands in the editor keeps them.
        }
        FillMacroList();
        SaveSettingsFile();
    }
    if (m_pWaitingSet) {
        const std::unique_ptr<CMacroSet> loaded = std::move(m_pWaitingSet);
        const bool save = m_bWaitingSetSaves;
        m_bWaitingSetSaves = false;
        ReplaceMacroSet(*loaded, save);
    }
    return 0;
}
