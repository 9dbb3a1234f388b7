#include "res/MainDialogTemplate.h"

namespace {

using platform::ControlKind;
using platform::ControlStyle;
using platform::ControlTemplate;

constexpr uint32_t GridList = ControlStyle::OwnerDraw | ControlStyle::Border;
constexpr uint32_t ScrolledGridList = GridList | ControlStyle::VScroll;

// In tab order. Rectangles are left, top, width, height in dialog units.
constexpr ControlTemplate MainDialogControls[] = {
    {IDC_CONNECTED_DEVICES_CAPTION, ControlKind::Static, L"Connected Devices", 8, 7, 268, 8, ControlStyle::Center},
    {IDC_CONNECTED_LIST_HEADER, ControlKind::ListBox, L"", 7, 21, 267, 12, GridList},
    {IDC_CONNECTED_DEVICE_LIST, ControlKind::ListBox, L"", 7, 32, 267, 40, GridList},
    {IDC_RESCAN, ControlKind::PushButton, L"Rescan", 7, 75, 50, 14},
    {IDC_ADD_TO_ACTIVE, ControlKind::PushButton, L"Add to Active", 64, 75, 63, 14},
    {IDC_REMAP_DEVICE, ControlKind::PushButton, L"Remap", 221, 75, 52, 14},
    {IDC_ACTIVE_DEVICES_CAPTION, ControlKind::Static, L"Active MIDI devices", 7, 95, 268, 8},
    {IDC_ACTIVE_LIST_HEADER, ControlKind::ListBox, L"", 7, 108, 267, 12, GridList},
    {IDC_ACTIVE_DEVICE_LIST, ControlKind::ListBox, L"", 7, 120, 267, 45, ScrolledGridList},
    {IDC_DISABLE, ControlKind::PushButton, L"Disable", 7, 167, 50, 14},
    {IDC_REMOVE, ControlKind::PushButton, L"Remove", 63, 167, 50, 14},
    {IDC_SYSEX, ControlKind::PushButton, L"SysEx", 136, 167, 38, 14},
    {IDC_REFRESH_LED, ControlKind::PushButton, L"Refresh LED", 177, 167, 52, 14},
    {IDC_MONITOR, ControlKind::PushButton, L"MON", 233, 167, 41, 14},
    {IDC_SETS_CAPTION, ControlKind::Static, L"Macro Sets", 7, 188, 90, 8},
    {IDC_SAVE_SET, ControlKind::PushButton, L"Save", 7, 201, 42, 14},
    {IDC_LOAD_SET, ControlKind::PushButton, L"Load", 52, 201, 42, 14},
    {IDC_SETTINGS_CAPTION, ControlKind::Static, L"Settings", 104, 188, 171, 8},
    {IDC_START_MINIMIZED, ControlKind::CheckBox, L"Start Minimized", 107, 203, 64, 10},
    {IDC_RUN_AT_START, ControlKind::CheckBox, L"Run at Login", 184, 203, 87, 10},
    {IDC_QUIT, ControlKind::PushButton, L"Quit Application", 7, 230, 76, 14},
    {IDC_MACROS_CAPTION, ControlKind::Static, L"Macros", 284, 7, 282, 8},
    {IDC_MACRO_LIST_HEADER, ControlKind::ListBox, L"", 283, 20, 200, 12, GridList},
    {IDC_MACRO_LIST, ControlKind::ListBox, L"", 283, 31, 200, 135, ScrolledGridList},
    {IDC_SHOW_MACRO_NAME, ControlKind::CheckBox, L"Show Macro Name on Screen", 286, 170, 109, 10},
    {IDC_ADD_SHORTCUT, ControlKind::PushButton, L"Add Shortcut", 490, 18, 76, 14},
    {IDC_ADD_MACRO, ControlKind::PushButton, L"Add Macro", 490, 34, 76, 14},
    {IDC_ADD_RECORDING, ControlKind::PushButton, L"Add Recording", 490, 50, 76, 14},
    {IDC_ADD_SCRIPT, ControlKind::PushButton, L"Add Script", 490, 66, 76, 14},
    {IDC_EDIT, ControlKind::PushButton, L"Edit", 490, 100, 76, 14},
    {IDC_LOCATE, ControlKind::PushButton, L"Locate", 490, 116, 76, 14},
    {IDC_REMAP_MACRO, ControlKind::PushButton, L"Remap", 490, 133, 76, 14},
    {IDC_DELETE, ControlKind::PushButton, L"Delete", 490, 151, 76, 14},
    {IDC_RECORDER_CAPTION, ControlKind::Static, L"Quick Macro Recorder", 284, 188, 282, 8},
    {IDC_SET_RECORD_KEY, ControlKind::PushButton, L"Set Record Key", 284, 201, 68, 14},
    {IDC_SET_PLAY_KEY, ControlKind::PushButton, L"Set Play Key", 355, 201, 68, 14},
    {IDC_SAVE_QUICK_MACRO_TO_KEY, ControlKind::PushButton, L"Save QM to Key", 485, 201, 81, 14},
    {IDC_SET_INTERFACE_KEY, ControlKind::PushButton, L"Set Interface Key", 408, 230, 66, 14, ControlStyle::Hidden},
    {IDC_MINIMIZE_TO_TRAY, ControlKind::PushButton, L"Minimize To Tray", 486, 230, 80, 14},
};

}  // namespace

const platform::DialogTemplate MainDialogTemplate = {
    IDD_PADWRIGHT_DIALOG,
    L"Padwright",
    573,
    252,
    platform::DialogStyle::SystemMenu | platform::DialogStyle::TaskbarButton,
    MainDialogControls,
};
