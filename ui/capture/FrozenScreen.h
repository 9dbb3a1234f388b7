// The capture window's two pictures of one grab, made in a single pass over it: the screen at
// full brightness, and the screen as the window shows it, dimmed to half where asked. Both are
// bitmaps in their stored form: rows bottom-up, every alpha byte 255.
#pragma once

#include "core/imaging/QuickBitmap.h"
#include "platform/x11/ScreenGrab.h"

void FreezeScreen(const platform::ScreenWords& screen, bool dimmed, CQuickBitmap& shown, CQuickBitmap& bright);
