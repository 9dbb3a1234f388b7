#include "res/RecordingDialogTemplate.h"

namespace {

using platform::ControlKind;
using platform::ControlStyle;
using platform::ControlTemplate;

// In tab order. Rectangles are left, top, width, height in dialog units.
constexpr ControlTemplate RecordingDialogControls[] = {
    {IDC_RECORDING_STOP, ControlKind::PushButton, L"Stop", 26, 22, 50, 14},
    {IDC_RECORDING_STATUS, ControlKind::Static, L"Recording Keyboard Macro", 4, 4, 96, 12, ControlStyle::Center},
};

}  // namespace

// No window menu and no taskbar button: a tool window that only shows that keys are recorded.
const platform::DialogTemplate RecordingDialogTemplate = {
    IDD_RECORDING, L"Recording", 103, 43, 0, RecordingDialogControls,
};
