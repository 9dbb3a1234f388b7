#include "ui/capture/FrozenScreen.h"

#include <algorithm>

void FreezeScreen(const platform::ScreenWords& screen, bool dimmed, CQuickBitmap& frozen)
{
    frozen.Resize(screen.width, screen.height);
    // A 0x00RRGGBB word is a stored pixel's bytes B, G, R, A read as one little-endian word.
    for (int y = 0; y < screen.height; ++y) {
        std::uint32_t* words = screen.Row(y);
        auto* stored = reinterpret_cast<std::uint32_t*>(frozen.m_pPixels.get())
                       + static_cast<std::size_t>(screen.height - 1 - y) * screen.width;
        for (int x = 0; x < screen.width; ++x) {
            const std::uint32_t pixel = words[x];
            stored[x] = pixel | 0xFF000000;
            words[x] = ShownPixel(pixel, dimmed);
        }
    }
}

void DrawFrozenScreen(const CQuickBitmap& frozen, bool dimmed, CaptureCanvas& canvas)
{
    const int width = std::min(frozen.m_nWidth, canvas.Width());
    const int height = std::min(frozen.m_nHeight, canvas.Height());
    for (int y = 0; y < height; ++y) {
        const auto* stored = reinterpret_cast<const std::uint32_t*>(frozen.m_pPixels.get())
                             + static_cast<std::size_t>(frozen.m_nHeight - 1 - y) * frozen.m_nWidth;
        std::transform(stored, stored + width, canvas.Row(y), [dimmed](std::uint32_t pixel) { return ShownPixel(pixel, dimmed); });
    }
}
