// The picture the capture window shows, composed in memory for every paint: the frozen screen,
// the spotlight, frames, lines, inverted lines and texts. Pixels are 32-bit with rows top-down,
// the layout the display takes without conversion; colours are given as 0x00BBGGRR. The pixels
// are its own, or the screen grab's words lent to it: where the server shares those through a
// pixmap, a paint is drawn by the server from them, with nothing uploaded.
#pragma once

#include "platform/x11/ScreenGrab.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>

class CQuickBitmap;
typedef struct _cairo_surface cairo_surface_t;

class CaptureCanvas {
public:
    CaptureCanvas() = default;
    ~CaptureCanvas();
    CaptureCanvas(const CaptureCanvas&) = delete;
    CaptureCanvas& operator=(const CaptureCanvas&) = delete;

    // A black canvas of the size (kept when the size is the same).
    void Create(int width, int height);
    // A canvas of the size whose pixels are left as they are: for a paint that covers the
    // whole canvas first. Lent pixels of another size are given back for pixels of its own.
    void Resize(int width, int height);
    // Draws on the words from now on, as they are, until it is given pixels of its own, is
    // cleared or goes.
    void Borrow(const platform::ScreenWords& words);
    // An empty canvas again.
    void Clear();
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The bitmap (rows bottom-up, as it stores them) with its top-left pixel at (x, y); the part
    // off the canvas is left out.
    void DrawBitmap(const CQuickBitmap& bitmap, int x, int y);
    void FillSolidRect(const wxRect& rect, std::uint32_t colour);
    // A one-pixel frame just inside the rectangle: top and left edges in one colour, right and
    // bottom in the other.
    void Draw3dRect(const wxRect& rect, std::uint32_t topLeft, std::uint32_t bottomRight);
    void SetPixel(int x, int y, std::uint32_t colour);
    // A horizontal or vertical line from one point up to the other, that one left out, as a pen
    // draws it.
    void Line(const wxPoint& from, const wxPoint& to, std::uint32_t colour);
    // The same line drawn by a red pen that combines with the pixels as NOT (pixel XOR pen):
    // red stays and green and blue are inverted, so the line shows on any picture.
    void NotXorRedLine(const wxPoint& from, const wxPoint& to);
    // One line of text in the colour on a background that covers the text's own cell, starting
    // at `left`; centred between top and bottom when asked, else at the top; cut at the canvas's
    // right edge and at the bottom.
    void DrawText(const wxString& text, const wxFont& font, int left, int top, int bottom, bool centred,
                  std::uint32_t textColour, std::uint32_t backColour);

    // Pixel access for composing: 0x00RRGGBB words, row y from the top.
    std::uint32_t* Row(int y) { return m_pixels + static_cast<std::size_t>(y) * m_stride; }

    // Copies the canvas to the window's paint device context at (0, 0).
    void Paint(wxDC& dc);

    // 0x00BBGGRR as the canvas's 0x00RRGGBB word.
    static std::uint32_t Pixel(std::uint32_t colour);

private:
    template <class Apply>
    void ForLine(const wxPoint& from, const wxPoint& to, Apply apply);
    cairo_surface_t* Surface();
    // Through the pixmap over the lent words: false where there is none, or the device context
    // does not draw on the X server or gives no display to draw from the pixmap with.
    bool PaintFromPixmap(wxDC& dc);
    void DropSurfaces();

    int m_width = 0;
    int m_height = 0;
    std::size_t m_stride = 0;  // words from one row to the next
    std::uint32_t* m_pixels = nullptr;  // m_ownPixels, or the lent words
    // Not a vector: a vector clears every pixel it is given, and the screen fills them anyway.
    std::unique_ptr<std::uint32_t[]> m_ownPixels;
    unsigned long m_pixmap = 0;  // over the lent words; 0 for none
    cairo_surface_t* m_surface = nullptr;  // over m_pixels; made when first needed
    cairo_surface_t* m_pixmapSurface = nullptr;  // the pixmap's; made when first painted
};
