// The capture window's pictures of one grab. The frozen screen is kept at full brightness as a
// bitmap in its stored form (rows bottom-up, every alpha byte 255); the window shows it dimmed
// to half where asked. The grab's own words become the first picture shown, in the same pass
// that makes the bitmap, so that the canvas can draw on them as they are.
#pragma once

#include "core/imaging/QuickBitmap.h"
#include "platform/x11/ScreenGrab.h"
#include "ui/capture/CaptureCanvas.h"

#include <cstdint>

// A 0x00RRGGBB word (any top byte) as the window shows it: every channel halved where dimmed,
// the top byte set as a stored pixel's alpha.
inline std::uint32_t ShownPixel(std::uint32_t pixel, bool dimmed)
{
    // Halving every channel at once: shift the word, and drop the bits that crossed into the
    // channel below.
    return (dimmed ? (pixel >> 1) & 0x7F7F7F : pixel & 0xFFFFFF) | 0xFF000000;
}

// Makes the bitmap of the screen and turns the words into the shown picture.
void FreezeScreen(const platform::ScreenWords& screen, bool dimmed, CQuickBitmap& frozen);
// The shown picture drawn again from the bitmap at the canvas's top-left corner; what lies off
// the canvas is left out.
void DrawFrozenScreen(const CQuickBitmap& frozen, bool dimmed, CaptureCanvas& canvas);
