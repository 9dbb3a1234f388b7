// The script editor's window: template 155 with its controls, and the command ids of its menu
// (resource 161), toolbar, tab strip and context menus. Free of any toolkit type.
#pragma once

#include "platform/ui/DialogTemplate.h"

#include <array>

inline constexpr int IDD_SCRIPT_EDITOR = 155;
inline constexpr int IDR_SCRIPT_EDITOR_MENU = 161;

// Controls of template 155.
inline constexpr int IDC_SCRIPT_TEXT_PLACEHOLDER = 1000;
inline constexpr int IDC_VARIABLE_ASSIGN = 1002;
inline constexpr int IDC_VARIABLE_LIST = 1003;
inline constexpr int IDC_RUN_SCRIPT = 1004;
inline constexpr int IDC_CATALOGUE_LIST = 1049;
inline constexpr int IDC_TERMINATE = 1050;
inline constexpr int IDC_OUTPUT_PLACEHOLDER = 1053;
inline constexpr int IDC_TAB_STRIP_PLACEHOLDER = 1056;
inline constexpr int IDC_OPEN_SAVE_FOLDER = 1061;

// Commands. The tab strip notifies with ID_TAB_CLICKED.
inline constexpr int ID_TAB_CLICKED = 32796;
inline constexpr int ID_FILE_OPEN = 32801;
inline constexpr int ID_FILE_NEW = 32802;
inline constexpr int ID_FILE_SAVE = 32804;
inline constexpr int ID_FILE_EXAMPLES = 32806;
inline constexpr int ID_TOOLS_PURGE_GLOBALS = 32808;
inline constexpr int ID_TOOLS_EDIT_USER_LIBRARY = 32810;
inline constexpr int ID_FILE_ON_THE_WEB = 32812;
inline constexpr int ID_EDIT_SELECT_ALL = 32817;
inline constexpr int ID_BUILD_RUN_SCRIPT = 32818;
inline constexpr int ID_BUILD_DEBUG_MODE = 32819;
inline constexpr int ID_BUILD_TERMINATE = 32820;
inline constexpr int ID_BUILD_CLEAR_BREAKPOINTS = 32821;
inline constexpr int ID_TOOLS_OPEN_SAVE_FOLDER = 32822;
inline constexpr int ID_EDIT_VIEW_WHITESPACE = 32823;
inline constexpr int ID_TOOLS_SLIDER_HELPER = 32826;
inline constexpr int ID_FILE_SAVE_AND_EXIT = 32830;
inline constexpr int ID_BUILD_CONTINUE = 32831;
inline constexpr int ID_BUILD_TOGGLE_BREAKPOINT = 32832;
inline constexpr int ID_BUILD_STEP = 32833;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;

// The toolkit takes ids below 0x8000 only: a command lives under its low 15 bits, which clash
// with no control id of the window.
constexpr int CommandWindowId(int command) { return command & 0x7FFF; }

extern const platform::DialogTemplate ScriptEditorTemplate;

// One item of the menu bar: a command, or a separator (id 0).
struct ScriptEditorMenuItem {
    int id;
    const wchar_t* text;  // "&&" shows one "&"; after a tab, the accelerator
};

struct ScriptEditorMenu {
    const wchar_t* title;
    std::array<ScriptEditorMenuItem, 10> items;  // ends at the first item without text
};

extern const std::array<ScriptEditorMenu, 4> ScriptEditorMenus;

// One button of the toolbar (resource 167), in order: its command and tool tip, and whether a
// separator stands before it.
inline constexpr int IDR_SCRIPT_EDITOR_TOOLBAR = 167;
struct ScriptEditorToolButton {
    int id;
    const wchar_t* tip;
    bool separatorBefore;
};

extern const std::array<ScriptEditorToolButton, 13> ScriptEditorToolButtons;
