// The "Define Shortcut" dialog: the trigger and device it is for, and the keyboard shortcut
// captured from the keys pressed while it is open.
#pragma once

#include "platform/ui/DialogTemplate.h"

inline constexpr int IDD_SIMPLE_KEY = 131;
inline constexpr int IDC_SIMPLE_KEY_DEVICE = 1002;
inline constexpr int IDC_SIMPLE_KEY_SHORTCUT = 1003;
inline constexpr int IDC_SIMPLE_KEY_TRIGGER = 1004;
inline constexpr int IDC_SIMPLE_KEY_EDIT_MACRO = 1021;
inline constexpr int IDC_SIMPLE_KEY_PROMPT = 1024;

extern const platform::DialogTemplate SimpleKeyDialogTemplate;
