// The "Text Editor" dialog's template and the ids of its controls.
#pragma once

#include "platform/ui/DialogTemplate.h"

inline constexpr int IDD_TEXT_EDITOR = 142;
inline constexpr int IDC_EDITOR_TEXT = 1002;
inline constexpr int IDC_EDITOR_HINT = 1033;

extern const platform::DialogTemplate EditorDialogTemplate;
