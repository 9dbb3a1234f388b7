// The macro editor's dialog template "Macro" and the ids of its controls.
#pragma once

#include "platform/ui/DialogTemplate.h"

inline constexpr int IDD_COMMAND = 130;

inline constexpr int IDC_COMMAND_LIST = 1000;
inline constexpr int IDC_TRIGGER_LABEL = 1002;
inline constexpr int IDC_MACRO_NAME = 1003;
inline constexpr int IDC_DELAY = 1004;
inline constexpr int IDC_ADD_COMMAND = 1014;
inline constexpr int IDC_DELETE_COMMAND = 1015;
inline constexpr int IDC_DELAY_LABEL = 1018;
inline constexpr int IDC_COMMAND_TEXT = 1020;
inline constexpr int IDC_EDIT_COMMAND = 1021;
inline constexpr int IDC_COMMAND_HEADER = 1023;
inline constexpr int IDC_SEQUENCE_CAPTION = 1024;
inline constexpr int IDC_TRIGGER_CAPTION = 1025;
inline constexpr int IDC_MS_LABEL = 1029;
inline constexpr int IDC_COMMAND_OK = 1030;
inline constexpr int IDC_COMMAND_CANCEL = 1031;
inline constexpr int IDC_EXPORT = 1041;
inline constexpr int IDC_IMPORT = 1042;
inline constexpr int IDC_UP = 1047;
inline constexpr int IDC_DOWN = 1048;
inline constexpr int IDC_THRESHOLD = 1063;
inline constexpr int IDC_DESCRIPTION = 1064;
inline constexpr int IDC_LIGHT_TOUCH = 1065;
inline constexpr int IDC_SET_PAD_COLOUR = 1066;
inline constexpr int IDC_PAD_COLOUR_CODE = 1067;
inline constexpr int IDC_PAD_CHANNEL = 1068;
inline constexpr int IDC_COLOUR_CODE_LABEL = 1070;
inline constexpr int IDC_CHANNEL_LABEL = 1071;
inline constexpr int IDC_RIGHT_CLICK = 1076;

// The coloured caption bars of the template.
inline constexpr int CommandDialogCaptionIds[] = {IDC_TRIGGER_CAPTION, IDC_SEQUENCE_CAPTION, IDC_COMMAND_HEADER};

// The items of the pad channel box, "CH 1" to "CH 16".
inline constexpr int PAD_CHANNEL_COUNT = 16;

extern const platform::DialogTemplate CommandDialogTemplate;
