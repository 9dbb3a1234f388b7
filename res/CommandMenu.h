// The macro editor's Add Command menu (menu 137) and the bitmaps beside its items.
#pragma once

inline constexpr int IDR_COMMAND_MENU = 137;

inline constexpr int ID_ADD_KEYBOARD_SHORTCUT = 32771;
inline constexpr int ID_ADD_PAUSE = 32772;
inline constexpr int ID_ADD_MOUSE_CLICK = 32773;
inline constexpr int ID_ADD_TYPE_TEXT = 32774;
inline constexpr int ID_ADD_RUN_APPLICATION = 32778;
inline constexpr int ID_ADD_OPEN_PAGE = 32779;
inline constexpr int ID_ADD_RECORD_QUICK_MACRO = 32780;
inline constexpr int ID_ADD_PLAY_QUICK_MACRO = 32781;
inline constexpr int ID_ADD_SHOW_INTERFACE = 32783;
inline constexpr int ID_ADD_SWAP_MACRO_SET = 32785;
inline constexpr int ID_ADD_MACRO_BLOCK = 32788;
inline constexpr int ID_ADD_SCRIPT = 32789;
inline constexpr int ID_ADD_ACTIVATE_WINDOW = 32797;
inline constexpr int ID_ADD_KEY_OFF_BLOCK = 32825;
inline constexpr int ID_ADD_MATCH_AND_CLICK = 32834;

// The popups of the menu that hold the script items and the internal functions.
inline constexpr wchar_t kScriptPopupText[] = L"Script";
inline constexpr wchar_t kInternalFnPopupText[] = L"Internal Fn";

struct CommandMenuItem {
    int command;
    const wchar_t* text;
    const wchar_t* popup;  // the popup that holds the item; null for the menu itself
    int kind;              // the command kind the item adds
};

// In menu order.
inline constexpr CommandMenuItem CommandMenuItems[] = {
    {ID_ADD_KEYBOARD_SHORTCUT, L"Keyboard Shortcut", nullptr, 0},
    {ID_ADD_PAUSE, L"Pause", nullptr, 1},
    {ID_ADD_MOUSE_CLICK, L"Mouse Click", nullptr, 2},
    {ID_ADD_MATCH_AND_CLICK, L"Match and Click", nullptr, 13},
    {ID_ADD_TYPE_TEXT, L"Type Text", nullptr, 3},
    {ID_ADD_RUN_APPLICATION, L"Run Application", nullptr, 4},
    {ID_ADD_OPEN_PAGE, L"Open Web Page/Folder", nullptr, 5},
    {ID_ADD_ACTIVATE_WINDOW, L"Activate Window", nullptr, 12},
    {ID_ADD_SWAP_MACRO_SET, L"Swap Macro Set", nullptr, 9},
    {ID_ADD_SCRIPT, L"Script", kScriptPopupText, 10},
    {ID_ADD_MACRO_BLOCK, L"Macro Block", kScriptPopupText, 11},
    {ID_ADD_KEY_OFF_BLOCK, L"KEY_OFF Block", kScriptPopupText, 11},
    {ID_ADD_RECORD_QUICK_MACRO, L"Fn: Record Quick Macro", kInternalFnPopupText, 6},
    {ID_ADD_PLAY_QUICK_MACRO, L"Fn: Play Quick Macro", kInternalFnPopupText, 7},
    {ID_ADD_SHOW_INTERFACE, L"Fn: Show Interface", kInternalFnPopupText, 8},
};

// Bitmap resources of the menu items (13 x 13 pixels); "KEY_OFF Block" and "Fn: Show
// Interface" have none.
struct CommandMenuBitmap {
    int bitmap;
    int command;
};

inline constexpr CommandMenuBitmap CommandMenuBitmaps[] = {
    {140, ID_ADD_KEYBOARD_SHORTCUT}, {141, ID_ADD_MOUSE_CLICK}, {142, ID_ADD_PAUSE},
    {144, ID_ADD_TYPE_TEXT},         {155, ID_ADD_SWAP_MACRO_SET}, {156, ID_ADD_SCRIPT},
    {157, ID_ADD_MACRO_BLOCK},       {158, ID_ADD_RECORD_QUICK_MACRO}, {159, ID_ADD_PLAY_QUICK_MACRO},
    {160, ID_ADD_RUN_APPLICATION},   {161, ID_ADD_OPEN_PAGE},      {162, ID_ADD_ACTIVATE_WINDOW},
    {170, ID_ADD_MATCH_AND_CLICK},
};

// The strip of command-kind images of the command list (16 x 16 pixels, image i = kind i).
inline constexpr int IDB_COMMAND_IMAGES = 143;
