// The "Activate Window" dialog: the window search text of an Activate Window command, the
// windows open now by title or program, and a Test that activates what the command would.
#pragma once

#include "platform/ui/DialogTemplate.h"

inline constexpr int IDD_ACTIVATE_WINDOW = 160;
inline constexpr int IDC_ACTIVATE_WINDOW_LIST = 1000;
inline constexpr int IDC_ACTIVATE_TEST_LIST = 1001;
inline constexpr int IDC_ACTIVATE_SEARCH = 1002;
inline constexpr int IDC_ACTIVATE_TEST = 1004;
inline constexpr int IDC_ACTIVATE_MAXIMIZE = 1007;
inline constexpr int IDC_ACTIVATE_OPTIONS_CAPTION = 1024;
inline constexpr int IDC_ACTIVATE_FIND_CAPTION = 1025;
inline constexpr int IDC_ACTIVATE_BY_TITLE = 1027;
inline constexpr int IDC_ACTIVATE_BY_FILE_NAME = 1028;
inline constexpr int IDC_ACTIVATE_REFRESH = 1058;
inline constexpr int IDC_ACTIVATE_TAKE_WINDOW = 1059;
inline constexpr int IDC_ACTIVATE_TAKE_TEST_RESULT = 1061;

extern const platform::DialogTemplate ActivateWindowDialogTemplate;
