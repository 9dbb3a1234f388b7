#include "tests/fakes/FakeScreenGrab.h"

#include <algorithm>

std::optional<platform::RgbPicture> FakeScreenGrab::GrabScreen()
{
    ++grabs;
    if (onGrab)
        onGrab();
    return screen;
}

std::optional<platform::RgbPicture> FakeScreenGrab::GrabArea(const platform::ScreenRect& area)
{
    ++grabs;
    if (!screen || area.width <= 0 || area.height <= 0 || area.x < 0 || area.y < 0
        || area.x + area.width > screen->width || area.y + area.height > screen->height)
        return std::nullopt;
    platform::RgbPicture picture;
    picture.width = area.width;
    picture.height = area.height;
    const std::size_t rowBytes = static_cast<std::size_t>(area.width) * 3;
    for (int y = area.y; y < area.y + area.height; ++y) {
        const auto row = screen->pixels.begin() + (static_cast<std::ptrdiff_t>(y) * screen->width + area.x) * 3;
        picture.pixels.insert(picture.pixels.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    return picture;
}
