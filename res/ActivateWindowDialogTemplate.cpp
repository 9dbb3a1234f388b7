#include "res/ActivateWindowDialogTemplate.h"

namespace {

using platform::ControlKind;
using platform::ControlStyle;
using platform::ControlTemplate;

// In tab order. Rectangles are left, top, width, height in dialog units.
constexpr ControlTemplate ActivateWindowDialogControls[] = {
    {IDC_ACTIVATE_FIND_CAPTION, ControlKind::Static, L"Find Window", 7, 7, 149, 8},
    {IDC_ACTIVATE_BY_TITLE, ControlKind::RadioButton, L"By Window Title", 12, 20, 67, 10, ControlStyle::Group},
    {IDC_ACTIVATE_BY_FILE_NAME, ControlKind::RadioButton, L"By Application File Name", 12, 34, 93, 10},
    {-1, ControlKind::Static, L"Search the Tilte or File Name for:", 23, 54, 106, 8},
    {IDC_ACTIVATE_SEARCH, ControlKind::Edit, L"", 22, 64, 117, 14, ControlStyle::Border},
    {IDC_ACTIVATE_TAKE_WINDOW, ControlKind::PushButton, L"<<", 142, 64, 20, 14},
    {IDC_ACTIVATE_TEST, ControlKind::PushButton, L"Test", 57, 91, 50, 23},
    // The two black lines that join Test to the result list.
    {-1, ControlKind::Static, L"", 126, 82, 1, 36, ControlStyle::Border},
    {-1, ControlKind::Static, L"", 126, 117, 12, 1, ControlStyle::Border},
    {IDC_ACTIVATE_TAKE_TEST_RESULT, ControlKind::PushButton, L"<<", 141, 110, 20, 14},
    {IDC_ACTIVATE_OPTIONS_CAPTION, ControlKind::Static, L"Options", 7, 144, 149, 8},
    {IDC_ACTIVATE_MAXIMIZE, ControlKind::CheckBox, L"Maximize Window", 20, 160, 72, 10},
    {-1, ControlKind::Static,
     L"Attempts to activate window by string containing in either its Title or its application name. The window "
     L"must exist.",
     7, 179, 213, 21},
    {-1, ControlKind::Static, L"Opened Windows", 165, 7, 57, 8},
    {IDC_ACTIVATE_REFRESH, ControlKind::PushButton, L"Refresh", 298, 3, 50, 14},
    {IDC_ACTIVATE_WINDOW_LIST, ControlKind::ListBox, L"", 165, 20, 183, 76,
     ControlStyle::Sort | ControlStyle::VScroll | ControlStyle::Border},
    {-1, ControlKind::Static, L"Name|Class", 166, 98, 38, 8},
    {IDC_ACTIVATE_TEST_LIST, ControlKind::ListBox, L"", 165, 108, 183, 25,
     ControlStyle::Sort | ControlStyle::VScroll | ControlStyle::Border},
    {-1, ControlKind::Static, L"In problematic cases you may also use Class", 167, 137, 181, 8},
    {-1, ControlKind::Static,
     L"Name - search by name\nName|Class - search by Name and Class\n*|Class - search by Class only", 167, 147, 179,
     29},
    {1, ControlKind::PushButton, L"OK", 241, 185, 50, 14, ControlStyle::DefaultButton},
    {2, ControlKind::PushButton, L"Cancel", 298, 185, 50, 14},
};

}  // namespace

const platform::DialogTemplate ActivateWindowDialogTemplate = {
    IDD_ACTIVATE_WINDOW, L"Activate Window", 355, 206, platform::DialogStyle::SystemMenu, ActivateWindowDialogControls,
};
