#include "res/KeyInputDialogTemplate.h"

namespace {

using platform::ControlKind;
using platform::ControlStyle;
using platform::ControlTemplate;

// In tab order. Rectangles are left, top, width, height in dialog units.
constexpr ControlTemplate KeyInputDialogControls[] = {
    {IDI_KEY_INPUT, ControlKind::Picture, L"", 7, 7, 21, 20},
    {IDC_KEY_INPUT_PROMPT, ControlKind::Static, L"", 33, 7, 163, 25, ControlStyle::Center},
    {IDC_KEY_INPUT_HINT, ControlKind::Static, L"", 7, 38, 189, 8, ControlStyle::Center},
    {IDC_KEY_INPUT_CANCEL, ControlKind::PushButton, L"Cancel", 76, 53, 50, 14},
};

}  // namespace

const platform::DialogTemplate KeyInputDialogTemplate = {
    IDD_KEY_INPUT, L"Key Input", 203, 74, platform::DialogStyle::SystemMenu, KeyInputDialogControls,
};
