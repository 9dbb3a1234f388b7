#include "ui/capture/CaptureCanvas.h"

#include "core/imaging/QuickBitmap.h"
#include "ui/controls/DcDrawing.h"

#include <cairo.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <span>

// After the toolkit's headers: the X headers define None and Bool as macros.
#include <cairo-xlib.h>

CaptureCanvas::~CaptureCanvas()
{
    DropSurfaces();
}

void CaptureCanvas::DropSurfaces()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
    if (m_pixmapSurface)
        cairo_surface_destroy(m_pixmapSurface);
    m_surface = nullptr;
    m_pixmapSurface = nullptr;
}

std::uint32_t CaptureCanvas::Pixel(std::uint32_t colour)
{
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

void CaptureCanvas::Create(int width, int height)
{
    Resize(width, height);
    for (int y = 0; y < m_height; ++y)
        std::fill_n(Row(y), m_width, 0);
}

void CaptureCanvas::Resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (m_pixels && width == m_width && height == m_height)
        return;
    DropSurfaces();
    m_ownPixels.reset(new std::uint32_t[std::max<std::size_t>(static_cast<std::size_t>(width) * height, 1)]);
    m_pixels = m_ownPixels.get();
    m_pixmap = 0;
    m_width = width;
    m_height = height;
    m_stride = static_cast<std::size_t>(width);
}

void CaptureCanvas::Borrow(const platform::ScreenWords& words)
{
    Clear();
    m_pixels = words.pixels;
    m_pixmap = words.pixmap;
    m_width = words.width;
    m_height = words.height;
    m_stride = words.stride;
}

void CaptureCanvas::Clear()
{
    DropSurfaces();
    m_ownPixels.reset();
    m_pixels = nullptr;
    m_pixmap = 0;
    m_width = m_height = 0;
    m_stride = 0;
}

cairo_surface_t* CaptureCanvas::Surface()
{
    if (!m_surface && m_width > 0 && m_height > 0) {
        // 32 bits per pixel with the top byte unused, rows m_stride words apart.
        m_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_pixels), CAIRO_FORMAT_RGB24,
                                                        m_width, m_height, static_cast<int>(m_stride * 4));
    }
    if (m_surface)
        cairo_surface_mark_dirty(m_surface);  // the pixels were written directly since
    return m_surface;
}

void CaptureCanvas::DrawBitmap(const CQuickBitmap& bitmap, int x, int y)
{
    if (bitmap.IsEmpty())
        return;
    const int left = std::max(x, 0);
    const int right = std::min(x + bitmap.m_nWidth, m_width);
    if (left >= right)
        return;
    for (int row = 0; row < bitmap.m_nHeight; ++row) {
        const int canvasY = y + row;
        if (canvasY < 0 || canvasY >= m_height)
            continue;
        // The bitmap's top row is its last stored row; its bytes B, G, R, A read as one
        // little-endian word are the canvas's pixel with the unused byte set.
        const std::uint8_t* source = bitmap.m_pPixels.get()
                                     + (static_cast<std::size_t>(bitmap.m_nHeight - 1 - row) * bitmap.m_nWidth + (left - x)) * 4;
        std::memcpy(Row(canvasY) + left, source, static_cast<std::size_t>(right - left) * 4);
    }
}

void CaptureCanvas::FillSolidRect(const wxRect& rect, std::uint32_t colour)
{
    const wxRect clipped = rect.Intersect(wxRect(0, 0, m_width, m_height));
    if (clipped.IsEmpty())
        return;
    const std::uint32_t pixel = Pixel(colour);
    for (int y = clipped.y; y < clipped.y + clipped.height; ++y)
        std::fill_n(Row(y) + clipped.x, clipped.width, pixel);
}

void CaptureCanvas::Draw3dRect(const wxRect& rect, std::uint32_t topLeft, std::uint32_t bottomRight)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    FillSolidRect(wxRect(rect.x, rect.y, rect.width - 1, 1), topLeft);
    FillSolidRect(wxRect(rect.x, rect.y, 1, rect.height - 1), topLeft);
    FillSolidRect(wxRect(rect.x + rect.width - 1, rect.y, 1, rect.height), bottomRight);
    FillSolidRect(wxRect(rect.x, rect.y + rect.height - 1, rect.width, 1), bottomRight);
}

void CaptureCanvas::SetPixel(int x, int y, std::uint32_t colour)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        Row(y)[x] = Pixel(colour);
}

template <class Apply>
void CaptureCanvas::ForLine(const wxPoint& from, const wxPoint& to, Apply apply)
{
    assert(from.x == to.x || from.y == to.y);
    if (from == to)
        return;
    // The pixels from `from` up to `to`, that one left out, in either direction.
    if (from.y == to.y) {
        if (from.y < 0 || from.y >= m_height)
            return;
        const int first = std::max(to.x > from.x ? from.x : to.x + 1, 0);
        const int last = std::min(to.x > from.x ? to.x - 1 : from.x, m_width - 1);
        for (int x = first; x <= last; ++x)
            apply(Row(from.y)[x]);
        return;
    }
    if (from.x < 0 || from.x >= m_width)
        return;
    const int first = std::max(to.y > from.y ? from.y : to.y + 1, 0);
    const int last = std::min(to.y > from.y ? to.y - 1 : from.y, m_height - 1);
    for (int y = first; y <= last; ++y)
        apply(Row(y)[from.x]);
}

void CaptureCanvas::Line(const wxPoint& from, const wxPoint& to, std::uint32_t colour)
{
    const std::uint32_t pixel = Pixel(colour);
    ForLine(from, to, [pixel](std::uint32_t& target) { target = pixel; });
}

void CaptureCanvas::NotXorRedLine(const wxPoint& from, const wxPoint& to)
{
    ForLine(from, to, [](std::uint32_t& target) { target ^= 0x0000FFFF; });
}

void CaptureCanvas::DrawText(const wxString& text, const wxFont& font, int left, int top, int bottom, bool centred,
                             std::uint32_t textColour, std::uint32_t backColour)
{
    cairo_surface_t* surface = Surface();
    if (!surface || bottom <= top || left >= m_width)
        return;
    cairo_t* cairo = cairo_create(surface);
    cairo_rectangle(cairo, left, top, m_width - left, bottom - top);
    cairo_clip(cairo);
    {
        wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairo));
        dc.SetFont(font);
        const wxSize extent = dc.GetTextExtent(text);
        const int y = centred ? top + (bottom - top - extent.y) / 2 : top;
        // The background covers the text's cell only, as an opaque text background does.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ColourOf(backColour)));
        dc.DrawRectangle(left, y, extent.x, extent.y);
        dc.SetTextForeground(ColourOf(textColour));
        dc.DrawText(text, left, y);
    }
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
}

bool CaptureCanvas::PaintFromPixmap(wxDC& dc)
{
    auto* cairo = static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext());
    if (!m_pixmap || !cairo || cairo_surface_get_type(cairo_get_target(cairo)) != CAIRO_SURFACE_TYPE_XLIB)
        return false;
    if (!m_pixmapSurface) {
        // A device context made outside a paint (the rubber band's, which can come before the
        // window's first paint) draws through a surface that reports the X type but is no X
        // surface, and gives no display: that paint uploads the picture, and a later paint makes
        // the pixmap's surface.
        Display* display = cairo_xlib_surface_get_display(cairo_get_target(cairo));
        if (!display)
            return false;
        const int screen = DefaultScreen(display);
        m_pixmapSurface = cairo_xlib_surface_create(display, m_pixmap, DefaultVisual(display, screen), m_width, m_height);
    }
    // What was drawn on the words since the last paint is in the server's memory already.
    cairo_save(cairo);
    cairo_set_source_surface(cairo, m_pixmapSurface, 0, 0);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_restore(cairo);
    return true;
}

void CaptureCanvas::Paint(wxDC& dc)
{
    if (m_width <= 0 || m_height <= 0 || PaintFromPixmap(dc))
        return;
    cairo_surface_t* surface = Surface();
    if (!surface)
        return;
    if (auto* cairo = static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext())) {
        cairo_save(cairo);
        cairo_set_source_surface(cairo, surface, 0, 0);
        cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cairo);
        cairo_restore(cairo);
        return;
    }
    // A device context without cairo: through an image, slower but the same picture.
    wxImage image(m_width, m_height);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < m_height; ++y) {
        for (const std::uint32_t pixel : std::span(Row(y), m_width)) {
            *rgb++ = (pixel >> 16) & 0xFF;
            *rgb++ = (pixel >> 8) & 0xFF;
            *rgb++ = pixel & 0xFF;
        }
    }
    dc.DrawBitmap(wxBitmap(image), 0, 0);
}
