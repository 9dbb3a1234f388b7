// The quick-macro recorder's window: a small caption-only window with a blinking label and a
// Stop button.
#pragma once

#include "platform/ui/DialogTemplate.h"

inline constexpr int IDD_RECORDING = 148;
inline constexpr int IDC_RECORDING_STOP = 1015;
inline constexpr int IDC_RECORDING_STATUS = 1024;

extern const platform::DialogTemplate RecordingDialogTemplate;
