// Screen pictures for tests: whatever picture the test puts on the "screen".
#pragma once

#include "platform/x11/ScreenGrab.h"

#include <functional>

class FakeScreenGrab final : public platform::ScreenGrab {
public:
    std::optional<platform::RgbPicture> GrabScreen() override;
    // Cut from the screen picture, with the real grab's refusal of areas off the screen.
    std::optional<platform::RgbPicture> GrabArea(const platform::ScreenRect& area) override;

    // Nothing when the screen cannot be read.
    std::optional<platform::RgbPicture> screen;
    int grabs = 0;
    // Runs at each grab of the whole screen, when set.
    std::function<void()> onGrab;
};
