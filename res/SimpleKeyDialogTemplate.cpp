#include "res/SimpleKeyDialogTemplate.h"

namespace {

using platform::ControlKind;
using platform::ControlStyle;
using platform::ControlTemplate;

// In tab order. Rectangles are left, top, width, height in dialog units.
constexpr ControlTemplate SimpleKeyDialogControls[] = {
    {IDC_SIMPLE_KEY_PROMPT, ControlKind::Static, L"When you press:", 7, 7, 251, 8, ControlStyle::Center},
    {IDC_SIMPLE_KEY_TRIGGER, ControlKind::Edit, L"", 7, 19, 53, 14, ControlStyle::Border | ControlStyle::ReadOnly},
    {-1, ControlKind::Static, L"on", 65, 21, 9, 8},
    {IDC_SIMPLE_KEY_DEVICE, ControlKind::Edit, L"", 78, 19, 178, 14, ControlStyle::Border | ControlStyle::ReadOnly},
    {-1, ControlKind::Static, L"Perform this Keyboard Shortcut", 79, 51, 102, 8},
    {IDC_SIMPLE_KEY_SHORTCUT, ControlKind::Edit, L"", 65, 65, 129, 14, ControlStyle::Border},
    {IDC_SIMPLE_KEY_EDIT_MACRO, ControlKind::PushButton, L"or Edit Macro ...", 7, 106, 90, 14},
    {1, ControlKind::PushButton, L"OK", 153, 106, 50, 14, ControlStyle::DefaultButton},
    {2, ControlKind::PushButton, L"Cancel", 208, 106, 50, 14},
};

}  // namespace

const platform::DialogTemplate SimpleKeyDialogTemplate = {
    IDD_SIMPLE_KEY, L"Define Shortcut", 265, 127, platform::DialogStyle::SystemMenu, SimpleKeyDialogControls,
};
