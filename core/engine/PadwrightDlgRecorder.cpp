// The quick-macro recorder: while it runs, every key pressed anywhere on the desktop becomes a
// keyboard-shortcut command of the quick macro, and a small window shows that it records. On
// stop the recording can also go to one macro of the set, the recording target. Keys are read
// only while recording.
#include "core/engine/PadwrightDlg.h"

#include "core/model/MacroLock.h"
#include "core/engine/WindowMessages.h"
#include "platform/x11/RawKeyRecorder.h"

#include <mutex>

namespace {

// Modifier bits of a recorded key's message.
constexpr int kHeldShift = 1;
constexpr int kHeldControl = 2;
constexpr int kHeldAlt = 4;
constexpr int kHeldWin = 8;

// A modifier key that is down, as the recorder stores it.
constexpr int kKeyDown = 32768;

int HeldBits(const platform::HeldModifiers& held)
{
    return (held.shift ? kHeldShift : 0) | (held.control ? kHeldControl : 0) | (held.alt ? kHeldAlt : 0) |
           (held.leftWin ? kHeldWin : 0);
}

}  // namespace

void CPadwrightDlg::RegisterRawKeyboardInput()
{
    // Made now, but it reads no key before a recording starts.
    m_pKeyRecorder = m_services.createKeyRecorder ? m_services.createKeyRecorder() : platform::CreateRawKeyRecorder();
}

void CPadwrightDlg::StartRecorder()
{
    m_QuickMacroBackup.SetCommands(m_QuickMacro);
    {
        std::lock_guard lock(g_csMacroLock);
        m_QuickMacro.DeleteCommands();
    }
    m_bRestoreAfterRecording = View().IsWindowVisible() ? 1 : 0;
    if (m_bRestoreAfterRecording)
        View().ShowWindow(ShowCommand::Minimize);
    // A second start while recording starts the recording over in the same window.
    if (!m_pRecordingDlg)
        m_pRecordingDlg = View().CreateRecordingDlg();
    if (m_pKeyRecorder) {
        // Runs on the recorder's thread: the key is only handed on.
        m_pKeyRecorder->Start([this](const platform::RecordedKey& key) {
            if (key.pressed)
                PostMessage({WM_INPUT, key.virtualKey, HeldBits(key.modifiers), {}, {}});
        });
    }
}

int64_t CPadwrightDlg::OnInput(const platform::WindowMessage& message)
{
    // Keys still on their way when the recording stopped are dropped.
    if (!m_pRecordingDlg)
        return 0;
    HeldModifiers held;
    held.shift = message.lParam & kHeldShift ? kKeyDown : 0;
    held.ctrl = message.lParam & kHeldControl ? kKeyDown : 0;
    held.alt = message.lParam & kHeldAlt ? kKeyDown : 0;
    held.win = message.lParam & kHeldWin ? kKeyDown : 0;
    std::lock_guard lock(g_csMacroLock);
    m_QuickMacro.AddKeyStroke(static_cast<int>(message.wParam), held);
    return 0;
}

void CPadwrightDlg::StopRecorder()
{
    if (!m_pRecordingDlg)
        return;
    if (m_pKeyRecorder)
        m_pKeyRecorder->Stop();
    m_pRecordingDlg.reset();
    if (m_bRestoreAfterRecording)
        View().ShowWindow(ShowCommand::Restore);

    // Nothing recorded: the quick macro stays what it was.
    if (m_QuickMacro.commands.empty())
        m_QuickMacro.SetCommands(m_QuickMacroBackup);
    HandOverRecording();
    m_pRecordingTarget = nullptr;
    EnumerateMidiDevices(0);
    FillMacroList();
    SaveSettingsFile();
}

void CPadwrightDlg::HandOverRecording()
{
    // The target may have been deleted while recording; then it is left alone.
    if (!m_pRecordingTarget || m_MacroSet.GetGlobalIndexOfMacro(m_pRecordingTarget) < 0)
        return;
    if (m_pEditedMacro) {
        // The macro editor may show the target's commands: it gets the recording when it closes.
        m_pWaitingTarget = m_pRecordingTarget;
        m_pWaitingRecording = std::make_unique<CMacro>();
        m_pWaitingRecording->SetCommands(m_QuickMacro);
        return;
    }
    m_pRecordingTarget->isRecordingTarget = 0;
    if (m_QuickMacro.commands.empty())
        m_MacroSet.DeleteMacro(m_pRecordingTarget);
    else
        m_pRecordingTarget->SetCommands(m_QuickMacro);
}

int64_t CPadwrightDlg::OnStopRecording(const platform::WindowMessage&)
{
    StopRecorder();
    return 0;
}

int64_t CPadwrightDlg::OnStartRecording(const platform::WindowMessage&)
{
    m_pRecordingTarget = nullptr;
    StartRecorder();
    return 0;
}
