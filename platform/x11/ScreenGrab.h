// Pictures of the screen, for finding a captured area on it again. An object grabs on its own
// connection and belongs to the thread that made it.
#pragma once

#include "platform/files/RgbPicture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The screen as 0x00RRGGBB words (the top byte is undefined), rows top-down and `stride`
// words apart. It lies in the grab's memory and holds until the grab's next picture.
struct ScreenWords {
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
    const std::uint32_t* pixels = nullptr;

    const std::uint32_t* Row(int y) const { return pixels + static_cast<std::size_t>(y) * stride; }
};

class ScreenGrab {
public:
    virtual ~ScreenGrab() = default;

    // The whole screen; nothing when it cannot be read.
    virtual std::optional<RgbPicture> GrabScreen() = 0;
    // A part of the screen; nothing when the rectangle is empty or not wholly on the screen.
    virtual std::optional<RgbPicture> GrabArea(const ScreenRect& area) = 0;
    // The whole screen as words, for a caller that converts it once more anyway: where the
    // display holds it in that form it comes as it was read, with no copy. This one packs
    // GrabScreen's picture.
    virtual std::optional<ScreenWords> GrabScreenWords();

private:
    std::vector<std::uint32_t> m_packedWords;
};

// Grabs of the X display on a connection of their own; null without a display.
std::unique_ptr<ScreenGrab> CreateScreenGrab();

}  // namespace platform
