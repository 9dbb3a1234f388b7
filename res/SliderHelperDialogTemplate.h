// The slider helper (template 163): capture a slider from the screen, refine its rectangle on
// a preview, test it and write its definition into the script.
#pragma once

#include "platform/ui/DialogTemplate.h"

inline constexpr int IDD_SLIDER_HELPER = 163;
inline constexpr int IDB_SLIDER_HELPER = 166;  // the illustration
inline constexpr int IDC_SLIDER_PREVIEW_HOST = 1000;
inline constexpr int IDC_SLIDER_X = 1002;
inline constexpr int IDC_SLIDER_Y = 1003;
inline constexpr int IDC_SLIDER_WIDTH = 1004;
inline constexpr int IDC_SLIDER_HEIGHT = 1005;
inline constexpr int IDC_SLIDER_HEAD_SETPOS = 1023;
inline constexpr int IDC_SLIDER_HEAD_DEFINE = 1024;
inline constexpr int IDC_SLIDER_HEAD_ROW_HELPER = 1025;
inline constexpr int IDC_SLIDER_HORIZONTAL = 1027;
inline constexpr int IDC_SLIDER_VERTICAL = 1028;
inline constexpr int IDC_SLIDER_DEFINE = 1067;
inline constexpr int IDC_SLIDER_SETPOS = 1068;
inline constexpr int IDC_SLIDER_POSITIONS = 1069;
inline constexpr int IDC_SLIDER_CAPTURE = 1072;
inline constexpr int IDC_SLIDER_TEST = 1073;
inline constexpr int IDC_SLIDER_ADD_POSITION = 1074;
inline constexpr int IDC_SLIDER_COPY = 1075;

extern const platform::DialogTemplate SliderHelperDialogTemplate;
