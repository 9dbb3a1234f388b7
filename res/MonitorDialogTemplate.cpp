#include "res/MonitorDialogTemplate.h"

namespace {

using platform::ControlKind;
using platform::ControlStyle;
using platform::ControlTemplate;

// In tab order. Rectangles are left, top, width, height in dialog units.
constexpr ControlTemplate MonitorDialogControls[] = {
    {-1, ControlKind::Static, L"Device ID string", 8, 4, 120, 8},
    {IDC_MONITOR_DEVICE_ID, ControlKind::Edit, L"", 7, 15, 331, 14, ControlStyle::Border | ControlStyle::ReadOnly},
    {IDC_MONITOR_KIND, ControlKind::Edit, L"", 7, 33, 144, 14, ControlStyle::Border | ControlStyle::ReadOnly},
    {IDC_MONITOR_VALUE, ControlKind::Edit, L"", 165, 31, 156, 19, ControlStyle::Border | ControlStyle::ReadOnly},
};

constexpr ControlTemplate SysExDialogControls[] = {
    {-1, ControlKind::Static, L"Send SysEx when device became available  (also on Refresh LED)", 7, 7, 295, 8},
    {IDC_SYSEX_TEXT, ControlKind::Edit, L"", 7, 19, 295, 14, ControlStyle::Border},
    {-1, ControlKind::Static, L"Example:", 7, 43, 36, 8},
    {-1, ControlKind::Static, L"Set User/Custom Layout in Launchpad", 39, 43, 200, 8},
    {IDC_SYSEX_EXAMPLE, ControlKind::Edit, L"", 39, 55, 263, 57,
     ControlStyle::Border | ControlStyle::MultiLine | ControlStyle::ReadOnly},
    {1, ControlKind::PushButton, L"OK", 198, 127, 50, 14, ControlStyle::DefaultButton},
    {2, ControlKind::PushButton, L"Cancel", 252, 127, 50, 14},
};

}  // namespace

const platform::DialogTemplate MonitorDialogTemplate = {
    IDD_MONITOR, L"Monitor", 345, 58, platform::DialogStyle::SystemMenu, MonitorDialogControls,
};

const platform::DialogTemplate SysExDialogTemplate = {
    IDD_SYSEX, L"Send SysEx", 309, 148, platform::DialogStyle::SystemMenu, SysExDialogControls,
};
