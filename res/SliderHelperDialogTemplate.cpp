#include "res/SliderHelperDialogTemplate.h"

namespace {

using platform::ControlKind;
using platform::ControlStyle;
using platform::ControlTemplate;

constexpr ControlTemplate SliderHelperControls[] = {
    {IDC_SLIDER_CAPTURE, ControlKind::PushButton, L"Capture Slider from screen", 7, 6, 112, 14},
    {IDC_SLIDER_PREVIEW_HOST, ControlKind::Static, L"", 7, 28, 321, 179, ControlStyle::Border},
    {IDB_SLIDER_HELPER, ControlKind::Picture, L"", 340, 30, 200, 123},
    {-1, ControlKind::Static, L"The center blue line should cross the slider HANDLE, rather than slider line", 339,
     160, 201, 19},
    {IDC_SLIDER_TEST, ControlKind::PushButton, L"Test", 277, 215, 50, 14},
    {IDC_SLIDER_HORIZONTAL, ControlKind::RadioButton, L"Horizontal", 15, 216, 48, 10, ControlStyle::Group},
    {IDC_SLIDER_VERTICAL, ControlKind::RadioButton, L"Vertical", 69, 216, 39, 10},
    {-1, ControlKind::Static,
     L"-Work with the host application maximized\n-Capture Slider from Screen\n-Refine boundaries\n-Make sure the "
     L"blue centerline goes through the center of slider handle",
     342, 215, 198, 45},
    {-1, ControlKind::Static, L"X pos on Screen", 13, 236, 52, 8},
    {IDC_SLIDER_X, ControlKind::Edit, L"", 78, 233, 31, 14},
    {-1, ControlKind::Static, L"Y pos on Screen", 13, 252, 52, 8},
    {IDC_SLIDER_Y, ControlKind::Edit, L"", 78, 250, 32, 14},
    {-1, ControlKind::Static, L"Slider Width", 128, 236, 39, 8},
    {IDC_SLIDER_WIDTH, ControlKind::Edit, L"", 173, 233, 31, 14},
    {-1, ControlKind::Static, L"Slider Height", 127, 252, 41, 8},
    {IDC_SLIDER_HEIGHT, ControlKind::Edit, L"", 173, 250, 32, 14},
    {IDC_SLIDER_HEAD_DEFINE, ControlKind::Static, L"Slider Define command", 7, 271, 165, 8},
    {IDC_SLIDER_HEAD_SETPOS, ControlKind::Static, L"SetSliderPos", 179, 271, 60, 8},
    {IDC_SLIDER_HEAD_ROW_HELPER, ControlKind::Static, L"Button Row array Helper", 245, 270, 221, 8,
     ControlStyle::Center},
    {IDC_SLIDER_DEFINE, ControlKind::Edit, L"", 7, 284, 164, 14, ControlStyle::ReadOnly},
    {IDC_SLIDER_SETPOS, ControlKind::Edit, L"", 177, 284, 64, 14, ControlStyle::ReadOnly},
    {IDC_SLIDER_ADD_POSITION, ControlKind::PushButton, L"+", 243, 283, 15, 14},
    {IDC_SLIDER_POSITIONS, ControlKind::Edit, L"", 259, 284, 168, 14, ControlStyle::ReadOnly},
    {IDC_SLIDER_COPY, ControlKind::PushButton, L"Copy", 431, 284, 35, 14},
    {1, ControlKind::PushButton, L"Insert / Replace in Editor", 7, 301, 162, 14, ControlStyle::DefaultButton},
    {2, ControlKind::PushButton, L"Close", 490, 301, 50, 14},
};

}  // namespace

const platform::DialogTemplate SliderHelperDialogTemplate = {
    IDD_SLIDER_HELPER,
    L"Slider Helper",
    547,
    322,
    platform::DialogStyle::SystemMenu,
    SliderHelperControls,
};
