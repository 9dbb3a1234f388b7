// The MIDI monitor: the last event received, as its device identifier, a value line in a larger
// font and the kind of message; and the "Send SysEx" dialog with its example.
#pragma once

#include "platform/ui/DialogTemplate.h"

inline constexpr int IDD_MONITOR = 152;
inline constexpr int IDC_MONITOR_VALUE = 1002;
inline constexpr int IDC_MONITOR_DEVICE_ID = 1003;
inline constexpr int IDC_MONITOR_KIND = 1004;

inline constexpr int IDD_SYSEX = 170;
inline constexpr int IDC_SYSEX_TEXT = 1002;
inline constexpr int IDC_SYSEX_EXAMPLE = 1003;

extern const platform::DialogTemplate MonitorDialogTemplate;
extern const platform::DialogTemplate SysExDialogTemplate;
