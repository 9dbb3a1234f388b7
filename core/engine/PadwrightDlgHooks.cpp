// The parts of the main dialog that other parts of the engine and the main window still have to
// fill in. Each hook here does nothing yet and is removed from this file when its real version
// is written in the file named above it.
#include "core/engine/PadwrightDlg.h"

// ---- The main window's macro list flows -------------------------------------------------------

void CPadwrightDlg::OnBnClickedSetInterfaceKey() {}
