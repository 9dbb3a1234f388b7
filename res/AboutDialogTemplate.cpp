#include "res/AboutDialogTemplate.h"

#include "res/MainDialogIds.h"

namespace {

using platform::ControlKind;
using platform::ControlStyle;
using platform::ControlTemplate;

// The picture shows the program's icon under the icon's own id.
constexpr ControlTemplate AboutDialogControls[] = {
    {IDR_MAINFRAME, ControlKind::Picture, L"", 14, 14, 21, 20},
    {-1, ControlKind::Static, L"Padwright, Version 2.30", 42, 14, 114, 8},
    {1, ControlKind::PushButton, L"OK", 113, 41, 50, 14, ControlStyle::DefaultButton},
};

}  // namespace

const platform::DialogTemplate AboutDialogTemplate = {
    IDD_ABOUTBOX,
    L"About Padwright",
    170,
    62,
    platform::DialogStyle::SystemMenu,
    AboutDialogControls,
};
