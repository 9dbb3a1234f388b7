#include "res/CommandDialogTemplate.h"

namespace {

using platform::ControlKind;
using platform::ControlStyle;
using platform::ControlTemplate;

// In tab order. Rectangles are left, top, width, height in dialog units.
constexpr ControlTemplate CommandDialogControls[] = {
    {IDC_TRIGGER_CAPTION, ControlKind::Static, L"Key Trigger", 8, 4, 402, 8, ControlStyle::Center},
    {IDC_TRIGGER_LABEL, ControlKind::Edit, L"", 7, 20, 402, 14, ControlStyle::ReadOnly | ControlStyle::HScroll},
    {-1, ControlKind::Static, L"Min Velocity Threshold", 7, 40, 72, 8},
    {IDC_THRESHOLD, ControlKind::Edit, L"", 85, 37, 25, 14},
    {-1, ControlKind::Static, L"0..127", 116, 39, 22, 8},
    {IDC_LIGHT_TOUCH, ControlKind::CheckBox, L"Light Touch Displays Macro Name (velocity sensitive pads only)", 150, 38,
     217, 10},
    {IDC_SET_PAD_COLOUR, ControlKind::CheckBox, L"Set pad color (APC, launchkey)", 150, 53, 115, 10},
    {IDC_COLOUR_CODE_LABEL, ControlKind::Static, L"Color Code:", 270, 54, 39, 8},
    {IDC_PAD_COLOUR_CODE, ControlKind::Edit, L"", 311, 52, 24, 14},
    {IDC_CHANNEL_LABEL, ControlKind::Static, L"on", 339, 54, 9, 8},
    {IDC_PAD_CHANNEL, ControlKind::ComboBox, L"", 352, 52, 35, 115, ControlStyle::DropDownList},
    {IDC_SEQUENCE_CAPTION, ControlKind::Static, L"Macro sequence", 7, 70, 401, 8},
    {-1, ControlKind::Static, L"Macro Name", 6, 87, 40, 8},
    {IDC_MACRO_NAME, ControlKind::Edit, L"", 66, 86, 82, 14},
    {-1, ControlKind::Static, L"Name starting with . will not show on screen (Ex: .ScreenCapture)", 158, 88, 212, 8},
    {IDC_COMMAND_LIST, ControlKind::ListBox, L"", 6, 106, 141, 118,
     ControlStyle::OwnerDraw | ControlStyle::Border | ControlStyle::VScroll},
    {IDC_COMMAND_HEADER, ControlKind::Static, L"Selected Command", 155, 107, 253, 8},
    {IDC_COMMAND_TEXT, ControlKind::Edit, L"", 155, 122, 130, 14, ControlStyle::ReadOnly},
    {IDC_EDIT_COMMAND, ControlKind::PushButton, L"Define Key Shortcut", 290, 122, 114, 14},
    {IDC_DELAY_LABEL, ControlKind::Static, L"Static", 157, 142, 84, 8},
    {IDC_DELAY, ControlKind::Edit, L"", 248, 139, 24, 14},
    {IDC_MS_LABEL, ControlKind::Static, L"ms", 275, 141, 10, 8},
    {IDC_RIGHT_CLICK, ControlKind::CheckBox, L"Check Box", 157, 156, 102, 10, ControlStyle::Right},
    {IDC_UP, ControlKind::PushButton, L"Up", 157, 191, 34, 14},
    {IDC_DOWN, ControlKind::PushButton, L"Down", 158, 209, 34, 14},
    {IDC_DESCRIPTION, ControlKind::Static, L"Static", 216, 187, 194, 35, ControlStyle::Hidden},
    {IDC_DELETE_COMMAND, ControlKind::PushButton, L"Delete", 7, 232, 39, 14},
    {IDC_ADD_COMMAND, ControlKind::PushButton, L"Add Command >", 51, 232, 94, 14},
    {IDC_EXPORT, ControlKind::PushButton, L"Export", 158, 232, 50, 14},
    {IDC_IMPORT, ControlKind::PushButton, L"Import", 211, 232, 50, 14},
    {IDC_COMMAND_CANCEL, ControlKind::PushButton, L"Cancel", 308, 232, 50, 14},
    {IDC_COMMAND_OK, ControlKind::PushButton, L"Ok", 360, 232, 50, 14},
};

}  // namespace

const platform::DialogTemplate CommandDialogTemplate = {
    IDD_COMMAND, L"Macro", 413, 254, platform::DialogStyle::SystemMenu, CommandDialogControls,
};
