// The parts of the main dialog that other parts of the engine and the main window still have to
// fill in. Each hook here does nothing yet and is removed from this file when its real version
// is written in the file named above it.
#include "core/PadwrightDlg.h"

#include "core/StartupShortcut.h"

// ---- PadwrightDlgDevices.cpp: MIDI ports and device management ------------------------------

void CPadwrightDlg::EnumerateMidiDevices(int) {}
void CPadwrightDlg::FillDeviceLists() {}
void CPadwrightDlg::CloseMidiInputs() {}
void CPadwrightDlg::RegisterDeviceNotification() {}
void CPadwrightDlg::UnregisterDeviceNotification() {}
void CPadwrightDlg::OnDeviceChange(int) {}
void CPadwrightDlg::OnBnClickedRescan() {}
void CPadwrightDlg::OnBnClickedAddToActive() {}
void CPadwrightDlg::OnBnClickedRemapDevice() {}
void CPadwrightDlg::OnBnClickedDisableDevice() {}
void CPadwrightDlg::OnBnClickedRemoveDevice() {}
void CPadwrightDlg::OnLbnSelchangeActiveDevices() {}
void CPadwrightDlg::OnLbnDblclkActiveDevices() {}
void CPadwrightDlg::OnLbnDblclkConnectedDevices() {}

// ---- PadwrightDlgLeds.cpp: pad lights and System Exclusive ------------------------------------

void CPadwrightDlg::AllLedsOff() {}
void CPadwrightDlg::OnBnClickedRefreshLed() {}
void CPadwrightDlg::OnBnClickedSysEx() {}

// ---- PadwrightDlgDispatch.cpp: MIDI events --------------------------------------------------

int64_t CPadwrightDlg::OnMidiShortMessage(const platform::WindowMessage&) { return 0; }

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
