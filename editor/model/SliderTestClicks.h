// The slider helper's Test: three real left clicks along the slider, then the pointer goes back
// to where the user left it.
#pragma once

#include "platform/x11/KeyboardInput.h"

#include <array>

// Each click releases the button, moves there, presses and releases (20 ms apart), and is
// followed by 100 ms for the other program to follow the handle.
void ClickSliderTestPoints(platform::KeyboardInput& input, const std::array<platform::ScreenPoint, 3>& points);
