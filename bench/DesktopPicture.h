// A made-up desktop of 1920 x 1080 in the matcher's 3-byte form (gradient background, windows
// with title bars and lines of glyph-like text, icons, a task bar), the Match and Click anchors
// cut from it and anchors that appear nowhere on it: the pictures of the matcher's benchmarks.
#pragma once

#include "tests/support/SeededRandom.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace benchsupport {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    Picture(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3) {}
    void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
    void FillRect(int x0, int y0, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                Set(x, y, r, g, b);
    }
};

using Random = testsupport::SeededRandom;

// Lines of 7 x 11 glyph cells, each a random set of strokes in the text colour.
inline void DrawText(Picture& picture, Random& random, int x0, int y0, int width, int lines, std::uint8_t ink)
{
    for (int line = 0; line < lines; ++line) {
        const int lineWidth = width - random.Below(width / 3 + 1);
        for (int cell = 0; cell + 7 <= lineWidth; cell += 7) {
            if (random.Below(7) == 0)
                continue;  // a space
            const std::uint32_t strokes = random.Next();
            for (int s = 0; s < 12; ++s) {
                if (!(strokes >> s & 1))
                    continue;
                const int gx = x0 + cell + 1 + (s % 3) * 2;
                const int gy = y0 + line * 16 + 3 + (s / 3) * 2;
                picture.FillRect(gx, gy, (s % 2) ? 2 : 1, (s % 2) ? 1 : 3, ink, ink, ink);
            }
        }
    }
}

inline Picture MakeDesktop()
{
    Picture screen(kScreenWidth, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            screen.Set(x, y, static_cast<std::uint8_t>(20 + y / 20), static_cast<std::uint8_t>(60 + y / 15),
                       static_cast<std::uint8_t>(140 + y / 12 + x / 64));
    Random random{12345};
    // Desktop icons down the left side.
    for (int i = 0; i < 9; ++i) {
        const int ix = 24;
        const int iy = 24 + i * 100;
        screen.FillRect(ix, iy, 48, 48, static_cast<std::uint8_t>(random.Below(200)),
                        static_cast<std::uint8_t>(random.Below(200)), static_cast<std::uint8_t>(random.Below(255)));
        screen.FillRect(ix + 8, iy + 8, 32, 20, 250, 250, 250);
        DrawText(screen, random, ix + 6, iy + 24, 36, 1, 20);
        DrawText(screen, random, ix - 10, iy + 54, 68, 1, 255);
    }
    // Windows, the later ones on top.
    const int windows[][4] = {{160, 60, 900, 620}, {700, 200, 1000, 700}, {300, 520, 760, 460}, {1200, 40, 680, 420}};
    for (const auto& w : windows) {
        screen.FillRect(w[0], w[1], w[2], w[3], 236, 236, 236);
        screen.FillRect(w[0], w[1], w[2], 30, 48, 52, 64);
        DrawText(screen, random, w[0] + 10, w[1] + 8, w[2] / 2, 1, 250);
        screen.FillRect(w[0] + w[2] - 30, w[1] + 6, 20, 18, 200, 60, 50);
        DrawText(screen, random, w[0] + 16, w[1] + 44, w[2] - 40, (w[3] - 60) / 16, 30);
    }
    // Task bar with buttons.
    screen.FillRect(0, kScreenHeight - 40, kScreenWidth, 40, 30, 32, 40);
    for (int b = 0; b < 8; ++b) {
        screen.FillRect(60 + b * 170, kScreenHeight - 34, 160, 28, 60, 64, 80);
        DrawText(screen, random, 90 + b * 170, kScreenHeight - 32, 120, 1, 230);
    }
    return screen;
}

inline Picture Cut(const Picture& screen, int left, int top, int width, int height)
{
    Picture part(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                part.rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    screen.rgb[(static_cast<std::size_t>(top + y) * screen.width + left + x) * 3 + c];
    return part;
}

// Saturated green with a magenta cross: colours the desktop does not have.
inline Picture MakeForeign(int width, int height)
{
    Picture part(width, height);
    part.FillRect(0, 0, width, height, 0, 255, 0);
    part.FillRect(width / 2 - 2, 0, 4, height, 255, 0, 255);
    part.FillRect(0, height / 2 - 2, width, 4, 255, 0, 255);
    return part;
}

inline const Picture& Desktop()
{
    static const Picture screen = MakeDesktop();
    return screen;
}

struct Anchor {
    int left, top, width, height;
};

// Where each size of anchor is cut: an icon's corner, a whole icon, a piece of a title bar,
// a block of a window's text.
inline constexpr Anchor kAnchors[] = {{30, 330, 24, 24}, {24, 424, 48, 48}, {1230, 40, 120, 40}, {1250, 150, 200, 200}};

}  // namespace benchsupport
