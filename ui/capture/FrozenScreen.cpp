#include "ui/capture/FrozenScreen.h"

void FreezeScreen(const platform::ScreenWords& screen, bool dimmed, CQuickBitmap& shown, CQuickBitmap& bright,
                  CaptureCanvas& canvas)
{
    shown.Resize(screen.width, screen.height);
    bright.Resize(screen.width, screen.height);
    canvas.Resize(screen.width, screen.height);
    // A 0x00RRGGBB word is a stored pixel's bytes B, G, R, A read as one little-endian word.
    // Halving every channel at once: shift the word, and drop the bits that crossed into the
    // channel below.
    const int shift = dimmed ? 1 : 0;
    const std::uint32_t channels = dimmed ? 0x7F7F7F : 0xFFFFFF;
    constexpr std::uint32_t kOpaque = 0xFF000000;
    for (int y = 0; y < screen.height; ++y) {
        const std::uint32_t* from = screen.Row(y);
        const std::size_t stored = static_cast<std::size_t>(screen.height - 1 - y) * screen.width;
        auto* toShown = reinterpret_cast<std::uint32_t*>(shown.m_pPixels.get()) + stored;
        auto* toBright = reinterpret_cast<std::uint32_t*>(bright.m_pPixels.get()) + stored;
        std::uint32_t* toCanvas = canvas.Row(y);
        for (int x = 0; x < screen.width; ++x) {
            const std::uint32_t pixel = from[x];
            toBright[x] = pixel | kOpaque;
            toShown[x] = toCanvas[x] = ((pixel >> shift) & channels) | kOpaque;
        }
    }
}
