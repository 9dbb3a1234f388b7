#include "res/ScriptEditorTemplate.h"

namespace {

using platform::ControlKind;
using platform::ControlStyle;
using platform::ControlTemplate;

// In tab order. Rectangles are left, top, width, height in dialog units. The text control, the
// console and the tab strip are made over their placeholders; the strip sits right above the
// console. The Terminate button takes the place of "Compile && Run" while a script runs.
constexpr ControlTemplate ScriptEditorControls[] = {
    {IDC_SCRIPT_TEXT_PLACEHOLDER, ControlKind::Static, L"", 7, 7, 426, 246},
    {IDC_CATALOGUE_LIST, ControlKind::ListBox, L"", 439, 7, 254, 246, ControlStyle::OwnerDraw | ControlStyle::VScroll | ControlStyle::Border},
    {IDC_TAB_STRIP_PLACEHOLDER, ControlKind::Static, L"", 7, 258, 426, 12},
    {IDC_OUTPUT_PLACEHOLDER, ControlKind::Static, L"", 7, 270, 426, 110},
    {IDC_VARIABLE_LIST, ControlKind::ListBox, L"", 439, 258, 254, 104, ControlStyle::OwnerDraw | ControlStyle::VScroll | ControlStyle::Border},
    {IDC_VARIABLE_ASSIGN, ControlKind::Edit, L"", 439, 366, 254, 14, ControlStyle::Border},
    {IDC_RUN_SCRIPT, ControlKind::PushButton, L"Compile && Run", 7, 386, 70, 16},
    {IDC_TERMINATE, ControlKind::PushButton, L"Terminate", 7, 386, 70, 16, ControlStyle::Hidden},
    {IDC_OPEN_SAVE_FOLDER, ControlKind::PushButton, L"Open Save Folder", 83, 386, 70, 16, ControlStyle::Hidden},
    {1, ControlKind::PushButton, L"OK", 573, 386, 58, 16, ControlStyle::DefaultButton},
    {2, ControlKind::PushButton, L"Cancel", 635, 386, 58, 16},
};

}  // namespace

const platform::DialogTemplate ScriptEditorTemplate = {
    IDD_SCRIPT_EDITOR, L"Script Editor", 700, 409, platform::DialogStyle::SystemMenu | platform::DialogStyle::MinimizeBox,
    ScriptEditorControls,
};

// Menu 161. The accelerators are the usual ones of the desktop; Ctrl+C, Ctrl+V, Ctrl+Z and
// Ctrl+Y also work in the text itself.
const std::array<ScriptEditorMenu, 4> ScriptEditorMenus = {{
    {L"&File",
     {{{ID_FILE_NEW, L"&New\tCtrl+N"},
       {ID_FILE_OPEN, L"&Open...\tCtrl+O"},
       {ID_FILE_SAVE, L"&Save...\tCtrl+S"},
       {0, L"-"},
       {ID_FILE_EXAMPLES, L"&Examples..."},
       {ID_FILE_ON_THE_WEB, L"On the &Web"},
       {0, L"-"},
       {ID_FILE_SAVE_AND_EXIT, L"Save && E&xit"}}}},
    {L"&Edit",
     {{{ID_EDIT_UNDO, L"&Undo\tCtrl+Z"},
       {ID_EDIT_REDO, L"&Redo\tCtrl+Y"},
       {0, L"-"},
       {ID_EDIT_COPY, L"&Copy\tCtrl+C"},
       {ID_EDIT_PASTE, L"&Paste\tCtrl+V"},
       {ID_EDIT_SELECT_ALL, L"Select &All\tCtrl+A"},
       {0, L"-"},
       {ID_EDIT_VIEW_WHITESPACE, L"View &Whitespaces"}}}},
    {L"&Build",
     {{{ID_BUILD_RUN_SCRIPT, L"&Run Script\tF5"},
       {ID_BUILD_DEBUG_MODE, L"&Debug Mode"},
       {ID_BUILD_CONTINUE, L"&Continue\tF8"},
       {ID_BUILD_STEP, L"&Step\tF11"},
       {ID_BUILD_TERMINATE, L"&Terminate\tShift+F5"},
       {0, L"-"},
       {ID_BUILD_TOGGLE_BREAKPOINT, L"T&oogle Break Point\tF9"},
       {ID_BUILD_CLEAR_BREAKPOINTS, L"C&lear Break Points"}}}},
    {L"&Tools",
     {{{ID_TOOLS_EDIT_USER_LIBRARY, L"&Edit User Library"},
       {0, L"-"},
       {ID_TOOLS_PURGE_GLOBALS, L"&Purge Global Variables"},
       {ID_TOOLS_OPEN_SAVE_FOLDER, L"&Open Save Folder"},
       {0, L"-"},
       {ID_TOOLS_SLIDER_HELPER, L"&Slider Helper"}}}},
}};

const std::array<ScriptEditorToolButton, 13> ScriptEditorToolButtons = {{
    {ID_FILE_NEW, L"New Script", false},
    {ID_FILE_OPEN, L"Open Script form File", false},
    {ID_FILE_SAVE, L"Save Script to File", false},
    {ID_EDIT_UNDO, L"Undo", true},
    {ID_EDIT_REDO, L"Redo", false},
    {ID_BUILD_RUN_SCRIPT, L"Run Script", true},
    {ID_BUILD_DEBUG_MODE, L"Debug Mode", true},
    {ID_BUILD_STEP, L"Next Step", false},
    {ID_BUILD_CONTINUE, L"Continue", false},
    {ID_BUILD_TERMINATE, L"Terminate", false},
    {ID_BUILD_TOGGLE_BREAKPOINT, L"Toggle Break Point", true},
    {ID_TOOLS_EDIT_USER_LIBRARY, L"Edit User Library", true},
    {ID_TOOLS_SLIDER_HELPER, L"Slider Helper", false},
}};
