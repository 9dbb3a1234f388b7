// The main dialog's reaction to each short MIDI message of an active device: a line in the
// MIDI monitor, a learned trigger for a dialog waiting for one, an on-screen preview, the
// start or end of a quick-macro recording, the main window coming forward, or a macro run
// handed to the player thread, in the current slot or (while a macro runs) the pending one.
#include "core/engine/PadwrightDlg.h"

#include "core/engine/WindowMessages.h"

#include <cstdint>
#include <string>

namespace {

constexpr int kControlChange = 0xB0;
constexpr int kChannelPressure = 0xD0;
constexpr int kNoteOn = 0x90;
constexpr int kNoteOff = 0x80;

}  // namespace

// Posted by the input ports: wParam = the packed short message, lParam = the port number.
int64_t CPadwrightDlg::OnMidiShortMessage(const platform::WindowMessage& message)
{
    // A message still on its way when the window went has nothing left to act on.
    if (!m_pView)
        return 0;
    DispatchMidiMessage(static_cast<std::uint32_t>(message.wParam), static_cast<int>(message.lParam));
    return 0;
}

void CPadwrightDlg::DispatchMidiMessage(std::uint32_t shortMessage, int portIndex)
{
    const int status = static_cast<int>(shortMessage & 0xF0);
    const int data1 = static_cast<int>(shortMessage >> 8 & 0xFF);
    const int data2 = static_cast<int>(shortMessage >> 16 & 0xFF);
    const std::wstring deviceId = m_MacroSet.GetDeviceIdByIndex(portIndex);
    switch (status) {
    case kControlChange:
        DispatchControlChange(deviceId, data1, data2);
        return;
    case kChannelPressure:
        ShowMonitorLine(deviceId, data2, L"Pressure: " + std::to_wstring(data1) + L", " + std::to_wstring(data2) + L" ",
                        L"After Touch");
        return;
    case kNoteOn:
        if (data2 != 0) {
            DispatchNoteOn(deviceId, data1, data2);
            return;
        }
        [[fallthrough]];  // a Note On of velocity 0 is a release
    case kNoteOff:
        DispatchRelease(deviceId, data1, data2);
        return;
    default:
        return;  // polyphonic pressure, program change, pitch bend, system messages
    }
}

void CPadwrightDlg::ShowMonitorLine(const std::wstring& deviceId, int value, const std::wstring& line,
                                    const std::wstring& kind)
{
    if (!m_pMonitorDlg)
        return;
    m_nLastValue = value;
    m_pMonitorDlg->ShowLines(deviceId, line, kind);
}

void CPadwrightDlg::LearnTrigger(const std::wstring& deviceId, int trigger, int value)
{
    // The first event of a wait wins: a knob sends many, and those queued behind the first
    // reach the dispatch before the learning dialog has closed. They must not change the
    // trigger or the value its default threshold comes from.
    if (m_strLearnedDeviceId.empty()) {
        m_nLearnedTrigger = trigger;
        m_nLearnedValue = value;
        m_strLearnedDeviceId = deviceId;
    }
    platform::SendWindowMessage(m_pLearnDialog, {WM_LEARNED_TRIGGER, trigger, 0, {}, {}});
}

int CPadwrightDlg::FindRunOutputDevice(const std::wstring& deviceId, bool orOutputTwin) const
{
    const CMacroDevice* output =
        orOutputTwin ? m_ConnectedOutputs.FindDeviceOrOutputTwin(deviceId) : m_ConnectedOutputs.FindDevice(deviceId);
    return output ? output->deviceIndex : -1;
}

void CPadwrightDlg::CopyMacroToSlot(CMacro& slot, CMacro& macro, int value, int trigger, bool keyOffRun, int outputDevice)
{
    // A new run never has an older pending run follow it.
    if (&slot == &m_CurrentMacro)
        m_PendingMacro.ready = 0;
    macro.runValue = value;
    macro.runTrigger = trigger;
    macro.runOutputDevice = outputDevice;
    slot.CopyFrom(macro, keyOffRun);
    slot.keyOff = keyOffRun ? 1 : 0;
    slot.runValue = value;
    slot.runTrigger = trigger;
    slot.runOutputDevice = outputDevice;
    g_pPlayerDlg = this;
}

void CPadwrightDlg::DispatchControlChange(const std::wstring& deviceId, int controller, int value)
{
    ShowMonitorLine(deviceId, value, L"CTR: " + std::to_wstring(controller) + L", Value: " + std::to_wstring(value) + L" ",
                    L"Control Change");
    const int trigger = controller + TRIGGER_CC_OFFSET;
    if (m_pLearnDialog)
        LearnTrigger(deviceId, trigger, value);
    if (m_bLearnMode)
        return;
    CMacro* macro = m_MacroSet.FindMacro(trigger, deviceId);
    // Compared unsigned, so that a negative threshold is never reached.
    if (!macro || static_cast<std::uint32_t>(value) < static_cast<std::uint32_t>(macro->threshold))
        return;
    const int outputDevice = FindRunOutputDevice(deviceId, false);
    // While a macro runs, the latest controller value waits in the single pending slot.
    if (IsRunning())
        CopyMacroToSlot(m_PendingMacro, *macro, value, trigger, false, outputDevice);
    if (!IsRunning()) {
        CopyMacroToSlot(m_CurrentMacro, *macro, value, trigger, false, outputDevice);
        Start();
    }
}

void CPadwrightDlg::DispatchNoteOn(const std::wstring& deviceId, int note, int velocity)
{
    int trigger = note;
    if (m_pLearnDialog) {
        // Holding Control while the pad is pressed learns the pad's release.
        if (View().IsControlKeyDown())
            trigger += TRIGGER_NOTE_OFF_OFFSET;
        LearnTrigger(deviceId, trigger, velocity);
    }
    if (!m_bLearnMode)
        StartNoteOnMacro(deviceId, trigger, velocity);
    ShowMonitorLine(deviceId, velocity, L"Key: " + std::to_wstring(trigger) + L", Velocity: " + std::to_wstring(velocity) + L" ",
                    L"Note ON");
}

void CPadwrightDlg::StartNoteOnMacro(const std::wstring& deviceId, int trigger, int velocity)
{
    CMacro* macro = m_MacroSet.FindMacro(trigger, deviceId);
    if (!macro)
        return;
    if (macro->lightTouch && velocity < macro->threshold) {
        std::wstring preview = macro->name;
        if (!preview.empty() && preview.front() == L'.')
            preview.erase(0, 1);
        PostMessage({WM_SHOW_OSD_PREVIEW, 0, 0, preview, {}});
    }
    // A Note On while a macro runs is dropped.
    if (IsRunning() || velocity < macro->threshold)
        return;

    const int firstKind = macro->GetFirstCommandKind();
    CopyMacroToSlot(m_CurrentMacro, *macro, velocity, trigger, false, FindRunOutputDevice(deviceId, true));
    if (m_pRecordingDlg && firstKind == CMD_PLAY_QUICK_MACRO) {
        // The recording ends without bringing the main window back; the quick macro plays.
        m_bRestoreAfterRecording = 0;
        StopRecorder();
    }
    if (m_pRecordingDlg && macro->isRecordingTarget) {
        StopRecorder();
    } else if (firstKind == CMD_RECORD_QUICK_MACRO) {
        if (m_pRecordingDlg) {
            if (m_bShowOsd)
                PostMessage({WM_SHOW_OSD, 0, 0, L"Stop Recording", {}});
            StopRecorder();
        } else {
            if (m_bShowOsd)
                PostMessage({WM_SHOW_OSD, 0, 0, m_CurrentMacro.name, {}});
            m_pRecordingTarget = nullptr;
            StartRecorder();
        }
    } else if (firstKind == CMD_SHOW_INTERFACE) {
        OnTrayShow();
    } else {
        Start();
    }
}

void CPadwrightDlg::DispatchRelease(const std::wstring& deviceId, int note, int velocity)
{
    if (!m_bLearnMode)
        StartReleaseMacro(deviceId, note, velocity);
    // The value of the event before: a release shows the velocity its pad was pressed with.
    if (m_pMonitorDlg) {
        m_pMonitorDlg->ShowLines(deviceId, L"Key: " + std::to_wstring(note) + L", Velocity: " + std::to_wstring(m_nLastValue) + L" ",
                                 L"Note OFF");
    }
}

void CPadwrightDlg::StartReleaseMacro(const std::wstring& deviceId, int note, int velocity)
{
    // A release macro of its own comes first; otherwise the release part of the note's macro.
    bool keyOffRun = false;
    CMacro* macro = m_MacroSet.FindMacro(note + TRIGGER_NOTE_OFF_OFFSET, deviceId);
    if (!macro) {
        if (!m_MacroSet.HasKeyOffMacro(note))
            return;
        macro = m_MacroSet.FindKeyOffMacro(note, deviceId);
        if (!macro)
            return;
        keyOffRun = true;
    }
    const int outputDevice = FindRunOutputDevice(deviceId, false);
    // During a run a release part waits in the pending slot; a release macro is dropped.
    if (IsRunning() && keyOffRun)
        CopyMacroToSlot(m_PendingMacro, *macro, velocity, note, true, outputDevice);
    if (!IsRunning()) {
        CopyMacroToSlot(m_CurrentMacro, *macro, velocity, note, keyOffRun, outputDevice);
        Start();
    }
}
