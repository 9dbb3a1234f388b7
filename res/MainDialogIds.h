// The ids of the main window's resources: its template and controls, icons, the notification
// area's menu and its commands, the about box. Only numbers and texts, no toolkit types, so
// that the engine's main dialog can name the controls it works with.
#pragma once

#include <array>

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDD_PADWRIGHT_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 128;  // the program's large icon
inline constexpr int IDI_SMALL = 141;      // the small icon, also the notification-area icon
inline constexpr int IDR_TRAY_MENU = 147;

// Commands: the about item of the window menu, the notification area's "Show", and the
// application's exit command.
inline constexpr int IDM_ABOUTBOX = 16;
inline constexpr int ID_TRAY_SHOW = 32776;
inline constexpr int ID_APP_EXIT = 57665;

inline constexpr const wchar_t* AboutMenuText = L"&About Padwright...";

struct MenuItemText {
    int id;
    const wchar_t* text;
};

// Menu IDR_TRAY_MENU; its first item is the default, run by a click on the icon.
inline constexpr std::array<MenuItemText, 2> TrayMenuItems = {{
    {ID_TRAY_SHOW, L"Show"},
    {ID_APP_EXIT, L"Exit"},
}};

inline constexpr int IDC_SHOW_MACRO_NAME = 1007;
inline constexpr int IDC_CONNECTED_DEVICE_LIST = 1008;
inline constexpr int IDC_RESCAN = 1009;
inline constexpr int IDC_ACTIVE_DEVICE_LIST = 1010;
inline constexpr int IDC_DISABLE = 1011;
inline constexpr int IDC_MACRO_LIST = 1012;
inline constexpr int IDC_MACRO_LIST_HEADER = 1013;
inline constexpr int IDC_ADD_SHORTCUT = 1014;
inline constexpr int IDC_EDIT = 1015;
inline constexpr int IDC_DELETE = 1016;
inline constexpr int IDC_CONNECTED_LIST_HEADER = 1017;
inline constexpr int IDC_ACTIVE_LIST_HEADER = 1018;
inline constexpr int IDC_ADD_MACRO = 1019;
inline constexpr int IDC_REMAP_MACRO = 1020;
inline constexpr int IDC_REMOVE = 1021;
inline constexpr int IDC_ADD_TO_ACTIVE = 1022;
inline constexpr int IDC_ACTIVE_DEVICES_CAPTION = 1023;
inline constexpr int IDC_CONNECTED_DEVICES_CAPTION = 1024;
inline constexpr int IDC_MACROS_CAPTION = 1025;
inline constexpr int IDC_REMAP_DEVICE = 1026;
inline constexpr int IDC_START_MINIMIZED = 1031;
inline constexpr int IDC_QUIT = 1032;
inline constexpr int IDC_MINIMIZE_TO_TRAY = 1033;
inline constexpr int IDC_ADD_RECORDING = 1034;
inline constexpr int IDC_SAVE_QUICK_MACRO_TO_KEY = 1035;
inline constexpr int IDC_RECORDER_CAPTION = 1036;
inline constexpr int IDC_SET_RECORD_KEY = 1037;
inline constexpr int IDC_SET_PLAY_KEY = 1038;
inline constexpr int IDC_SETS_CAPTION = 1039;
inline constexpr int IDC_SAVE_SET = 1040;
inline constexpr int IDC_LOAD_SET = 1041;
inline constexpr int IDC_MONITOR = 1042;
inline constexpr int IDC_SETTINGS_CAPTION = 1043;
inline constexpr int IDC_SET_INTERFACE_KEY = 1044;
inline constexpr int IDC_RUN_AT_START = 1045;
inline constexpr int IDC_ADD_SCRIPT = 1052;
inline constexpr int IDC_LOCATE = 1053;
inline constexpr int IDC_REFRESH_LED = 1077;
inline constexpr int IDC_SYSEX = 1078;

// The statics of the template that are drawn as coloured captions.
inline constexpr std::array<int, 6> MainDialogCaptionIds = {
    IDC_CONNECTED_DEVICES_CAPTION, IDC_ACTIVE_DEVICES_CAPTION, IDC_MACROS_CAPTION,
    IDC_RECORDER_CAPTION,          IDC_SETS_CAPTION,           IDC_SETTINGS_CAPTION,
};
