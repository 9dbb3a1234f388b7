// Pictures of the screen, for finding a captured area on it again. An object grabs on its own
// connection and belongs to the thread that made it.
#pragma once

#include "platform/files/RgbPicture.h"

#include <memory>
#include <optional>

namespace platform {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class ScreenGrab {
public:
    virtual ~ScreenGrab() = default;

    // The whole screen; nothing when it cannot be read.
    virtual std::optional<RgbPicture> GrabScreen() = 0;
    // A part of the screen; nothing when the rectangle is empty or not wholly on the screen.
    virtual std::optional<RgbPicture> GrabArea(const ScreenRect& area) = 0;
};

// Grabs of the X display on a connection of their own; null without a display.
std::unique_ptr<ScreenGrab> CreateScreenGrab();

}  // namespace platform
