// The parts of the main dialog that other parts of the engine and the main window still have to
// fill in. Each hook here does nothing yet and is removed from this file when its real version
// is written in the file named above it.
#include "core/PadwrightDlg.h"

#include "core/StartupShortcut.h"

// ---- PadwrightDlgDispatch.cpp: MIDI events --------------------------------------------------

// Posted by the input ports: wParam = the packed short message, lParam = the port number.
int64_t CPadwrightDlg::OnMidiShortMessage(const platform::WindowMessage& message)
{
    DispatchMidiMessage(static_cast<std::uint32_t>(message.wParam), static_cast<int>(message.lParam));
    return 0;
}

void CPadwrightDlg::DispatchMidiMessage(std::uint32_t, int) {}

// ---- The player thread ------------------------------------------------------------------------

void CPadwrightDlg::StopPlayer() {}
void CPadwrightDlg::WaitForPlayer(int) {}

// ---- The quick-macro recorder -----------------------------------------------------------------

void CPadwrightDlg::RegisterRawKeyboardInput() {}
int64_t CPadwrightDlg::OnStopRecording(const platform::WindowMessage&) { return 0; }
int64_t CPadwrightDlg::OnStartRecording(const platform::WindowMessage&) { return 0; }

// ---- The main window's macro list flows -------------------------------------------------------

void CPadwrightDlg::OnBnClickedAddShortcut() {}
void CPadwrightDlg::OnBnClickedAddMacro() {}
void CPadwrightDlg::OnBnClickedAddRecording() {}
void CPadwrightDlg::OnBnClickedAddScript() {}
void CPadwrightDlg::OnBnClickedEdit() {}
void CPadwrightDlg::OnLbnDblclkMacroList() {}
void CPadwrightDlg::OnBnClickedDelete() {}
void CPadwrightDlg::OnBnClickedRemapMacro() {}
void CPadwrightDlg::OnBnClickedLocate() {}
void CPadwrightDlg::OnBnClickedSaveQuickMacroToKey() {}
void CPadwrightDlg::OnBnClickedSetRecordKey() {}
void CPadwrightDlg::OnBnClickedSetPlayKey() {}
void CPadwrightDlg::OnBnClickedSetInterfaceKey() {}

// ---- The on-screen display ----------------------------------------------------------------------

int64_t CPadwrightDlg::OnShowOsd(const platform::WindowMessage&) { return 0; }
int64_t CPadwrightDlg::OnShowOsdPreview(const platform::WindowMessage&) { return 0; }

// ---- StartupShortcut.cpp: the run-at-start entry ------------------------------------------------

bool IsStartupShortcutPresent(const std::wstring&) { return false; }
bool CreateStartupShortcut(const std::wstring&) { return false; }
bool RemoveStartupShortcut(const std::wstring&) { return false; }
