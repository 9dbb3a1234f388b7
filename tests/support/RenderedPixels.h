// Helpers for tests that check drawing by its pixels: render a control's painting into an
// image, grab a window from the screen, and read pixels as 0x00BBGGRR values.
#pragma once

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace testsupport {

inline wxImage RenderToImage(const wxSize& size, const std::function<void(wxDC&)>& paint)
{
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        paint(dc);
    }
    return bitmap.ConvertToImage();
}

// What the X server shows now. (A wxScreenDC blit returned the first grab's picture again on
// later grabs, so this asks GDK.)
inline wxImage GrabScreen(const wxRect& rect)
{
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.x, rect.y, rect.width, rect.height);
    wxImage image(rect.width, rect.height);
    if (!pixbuf)
        return image;
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const guchar* pixel = pixels + y * stride + x * channels;
            image.SetRGB(x, y, pixel[0], pixel[1], pixel[2]);
        }
    }
    g_object_unref(pixbuf);
    return image;
}

inline uint32_t PixelAt(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) | (image.GetGreen(x, y) << 8) | (image.GetBlue(x, y) << 16);
}

// How many pixels in the rectangle have exactly this colour.
inline int CountPixels(const wxImage& image, const wxRect& rect, uint32_t colour)
{
    int count = 0;
    for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y) {
        for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x)
            count += PixelAt(image, x, y) == colour;
    }
    return count;
}

inline int ColourDistance(uint32_t a, uint32_t b)
{
    int distance = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        distance = std::max(distance, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return distance;
}

// The colour of text drawn in the rectangle over a plain background: the pixel that differs
// most from the background. Antialiasing only blends text toward the background, so this is the
// text colour up to a little; it is the background itself where nothing is drawn.
inline uint32_t InkColour(const wxImage& image, const wxRect& rect, uint32_t background)
{
    uint32_t ink = background;
    for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y) {
        for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x) {
            if (ColourDistance(PixelAt(image, x, y), background) > ColourDistance(ink, background))
                ink = PixelAt(image, x, y);
        }
    }
    return ink;
}

inline testing::AssertionResult IsNear(uint32_t actual, uint32_t expected, int tolerance = 0x40)
{
    if (ColourDistance(actual, expected) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hex << "colour 0x" << actual << " is not near 0x" << expected;
}

}  // namespace testsupport
