#include "ui/capture/FrozenScreen.h"

#include <algorithm>

namespace {

// Row y from the top of the bitmap, whose stored form has its rows bottom-up.
std::uint32_t* StoredRow(const CQuickBitmap& bitmap, int y)
{
    return reinterpret_cast<std::uint32_t*>(bitmap.m_pPixels.get())
           + static_cast<std::size_t>(bitmap.m_nHeight - 1 - y) * bitmap.m_nWidth;
}

}  // namespace

void FreezeScreen(const platform::ScreenWords& screen, bool dimmed, CQuickBitmap& frozen)
{
    frozen.Resize(screen.width, screen.height);
    // A 0x00RRGGBB word is a stored pixel's bytes B, G, R, A read as one little-endian word.
    for (int y = 0; y < screen.height; ++y) {
        std::uint32_t* words = screen.Row(y);
        std::uint32_t* stored = StoredRow(frozen, y);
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
        const std::uint32_t* stored = StoredRow(frozen, y);
        std::transform(stored, stored + width, canvas.Row(y), [dimmed](std::uint32_t pixel) { return ShownPixel(pixel, dimmed); });
    }
}
