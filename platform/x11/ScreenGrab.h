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
// words apart. It lies in the grab's memory and holds until the grab's next picture; the caller
// may draw on it meanwhile. `pixmap`, where not 0, is an X pixmap of the screen's depth that
// shows these very words (shared with the server): the server draws from it what the caller drew,
// with no upload. It belongs to the grab.
struct ScreenWords {
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
    std::uint32_t* pixels = nullptr;
    unsigned long pixmap = 0;

    std::uint32_t* Row(int y) const { return pixels + static_cast<std::size_t>(y) * stride; }
};

class ScreenGrab {
public:
    virtual ~ScreenGrab() = default;

    // The whole screen; nothing when it cannot be read.
    virtual std::optional<RgbPicture> GrabScreen() = 0;
    // A part of the screen; nothing when the rectangle is empty or not wholly on the screen.
    virtual std::optional<RgbPicture> GrabArea(const ScreenRect& area) = 0;
    // The whole screen as words, for a caller that converts it once more anyway or draws on it:
    // where the display holds it in that form it comes as it was read, with no copy, and with the
    // pixmap over it where the server makes one. This one packs GrabScreen's picture.
    virtual std::optional<ScreenWords> GrabScreenWords();

private:
    std::vector<std::uint32_t> m_packedWords;
};

// Grabs of the X display on a connection of their own; null without a display.
std::unique_ptr<ScreenGrab> CreateScreenGrab();

}  // namespace platform
