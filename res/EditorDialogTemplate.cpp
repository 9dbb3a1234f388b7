#include "res/EditorDialogTemplate.h"

namespace {

using platform::ControlKind;
using platform::ControlStyle;
using platform::ControlTemplate;

// In tab order. Rectangles are left, top, width, height in dialog units. The text field is
// replaced by the dialog's own editing control.
constexpr ControlTemplate EditorDialogControls[] = {
    {IDC_EDITOR_TEXT, ControlKind::Edit, L"", 7, 7, 295, 130,
     ControlStyle::MultiLine | ControlStyle::VScroll | ControlStyle::Border},
    {1, ControlKind::PushButton, L"Close", 252, 156, 50, 14, ControlStyle::DefaultButton},
    {IDC_EDITOR_HINT, ControlKind::Static, L"Text Edit", 7, 142, 239, 28},
};

}  // namespace

const platform::DialogTemplate EditorDialogTemplate = {
    IDD_TEXT_EDITOR, L"Text Editor", 309, 177, platform::DialogStyle::SystemMenu, EditorDialogControls,
};
