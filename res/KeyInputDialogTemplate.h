// The "Key Input" dialog that waits for a pad, key or knob of a controller: an icon, the
// instruction, a second line, and Cancel. It has no OK button: a learned trigger ends it.
#pragma once

#include "platform/ui/DialogTemplate.h"

inline constexpr int IDD_KEY_INPUT = 129;
inline constexpr int IDI_KEY_INPUT = 146;
inline constexpr int IDC_KEY_INPUT_PROMPT = 1010;
inline constexpr int IDC_KEY_INPUT_HINT = 1069;
inline constexpr int IDC_KEY_INPUT_CANCEL = 1014;

extern const platform::DialogTemplate KeyInputDialogTemplate;
