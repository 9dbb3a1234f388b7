// The capture window's pictures of one grab, made in a single pass over it: the screen at full
// brightness and the screen as the window shows it, dimmed to half where asked, both bitmaps in
// their stored form (rows bottom-up, every alpha byte 255); and the canvas the window paints,
// sized to the screen and holding the shown picture as drawing it there would.
#pragma once

#include "core/imaging/QuickBitmap.h"
#include "platform/x11/ScreenGrab.h"
#include "ui/capture/CaptureCanvas.h"

void FreezeScreen(const platform::ScreenWords& screen, bool dimmed, CQuickBitmap& shown, CQuickBitmap& bright,
                  CaptureCanvas& canvas);
