// The capture window's picture: the frozen screen and, by mode, the spotlight, the rubber band
// and cross-hair, and the match mode's frames and instructions. Everything is composed on the
// canvas and copied to the window in one go.
#include "ui/capture/CaptureWindow.h"

#include "platform/ui/DialogUnits.h"
#include "ui/capture/FrozenScreen.h"

#include <wx/dcclient.h>

#include <utility>

namespace {

constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kTextBack = 0x202020;
constexpr std::uint32_t kFoundInner = 0x00B400;
constexpr std::uint32_t kFoundOuter = 0x009600;
constexpr std::uint32_t kFoundText = 0x008C00;
constexpr std::uint32_t kMarker = 0x00B400;

// The click marker: a disc in a 15 x 15 square, as the first and last column of each row.
constexpr int kMarkerSpans[15][2] = {
    {5, 9}, {3, 11}, {2, 12}, {1, 13}, {1, 13}, {0, 14}, {0, 14}, {0, 14},
    {0, 14}, {0, 14}, {1, 13}, {1, 13}, {2, 12}, {3, 11}, {5, 9},
};

// The match mode's texts: the menu font enlarged by 1.4, and a line height 1.4 times that.
int TextPixels()
{
    return static_cast<int>(platform::MenuFontHeight() * 1.4);
}

int LineHeight()
{
    return static_cast<int>(TextPixels() * 1.4);
}

// A pixel of the screen picture at (x, y) counted from the top, as a 0x00RRGGBB word.
std::uint32_t ScreenPixel(const CQuickBitmap& screen, int x, int y)
{
    const std::uint8_t* pixel =
        screen.m_pPixels.get() + (static_cast<std::size_t>(screen.m_nHeight - 1 - y) * screen.m_nWidth + x) * 4;
    return pixel[0] | (pixel[1] << 8) | (pixel[2] << 16);
}

}  // namespace

void CCaptureWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Compose();
    m_canvas.Paint(dc);
}

void CCaptureWindow::PaintNow()
{
    wxClientDC dc(this);
    Compose();
    m_canvas.Paint(dc);
}

void CCaptureWindow::Compose()
{
    const wxSize client = GetClientSize();
    if (client.x != m_canvas.Width() || client.y != m_canvas.Height())
        m_bScreenOnCanvas = false;
    // Every mode draws the frozen screen at (0, 0) first: when it covers the window, the canvas
    // is not cleared before.
    if (!m_Screen.IsEmpty() && m_Screen.m_nWidth >= client.x && m_Screen.m_nHeight >= client.y)
        m_canvas.Resize(client.x, client.y);
    else
        m_canvas.Create(client.x, client.y);
    if (m_bMatchMode)
        PaintMatchMode();
    else if (m_bAreaMode)
        PaintAreaMode();
    else
        PaintPointMode();
}

void CCaptureWindow::DrawScreen()
{
    // The first paint finds the screen on the canvas where the grab put it; every later one
    // draws it over what the paint before drew.
    if (std::exchange(m_bScreenOnCanvas, false))
        return;
    DrawFrozenScreen(m_Screen, Dimmed(), m_canvas);
}

void CCaptureWindow::PaintPointMode()
{
    if (m_Screen.IsEmpty())
        return;
    DrawScreen();

    // The spotlight: the bright screen shows through the mask's soft disc, blended into the
    // dimmed one at its edge.
    const int size = m_SpotMask.m_nWidth;
    const int x0 = m_ptCursor.x - m_nSpotSize / 2;
    const int y0 = m_ptCursor.y - m_nSpotSize / 2;
    for (int row = 0; row < m_SpotMask.m_nHeight; ++row) {
        const int y = y0 + row;
        if (y < 0 || y >= m_Screen.m_nHeight)
            continue;
        std::uint8_t* mask = m_SpotMask.m_pPixels.get() + static_cast<std::size_t>(m_SpotMask.m_nHeight - 1 - row) * size * 4;
        for (int column = 0; column < size; ++column, mask += 4) {
            const int x = x0 + column;
            if (x < 0 || x >= m_Screen.m_nWidth)
                continue;
            const int alpha = mask[3];
            const std::uint32_t bright = ScreenPixel(m_Screen, x, y);
            const std::uint32_t dim = ShownPixel(bright, true);
            for (int channel = 0; channel < 3; ++channel) {
                const int b = (bright >> (8 * channel)) & 0xFF;
                const int d = (dim >> (8 * channel)) & 0xFF;
                mask[channel] = static_cast<std::uint8_t>(alpha == 255 ? b : alpha == 0 ? d : (d * (255 - alpha) + b * alpha) >> 8);
            }
        }
    }
    m_canvas.DrawBitmap(m_SpotMask, x0, y0);
}

void CCaptureWindow::DrawRubberBand()
{
    const wxPoint corner1(m_ptStart.x, m_ptCursor.y);
    const wxPoint corner2(m_ptCursor.x, m_ptStart.y);
    m_canvas.Line(m_ptStart, corner1, kRed);
    m_canvas.Line(corner1, m_ptCursor, kRed);
    m_canvas.Line(m_ptCursor, corner2, kRed);
    m_canvas.Line(corner2, m_ptStart, kRed);
    const int width = m_canvas.Width();
    const int height = m_canvas.Height();
    for (const wxPoint& point : {m_ptMouse, m_ptCursor, m_ptStart}) {
        m_canvas.Line(wxPoint(point.x, 0), wxPoint(point.x, height), kRed);
        m_canvas.Line(wxPoint(0, point.y), wxPoint(width, point.y), kRed);
    }
}

void CCaptureWindow::DrawCrossHair()
{
    m_canvas.NotXorRedLine(wxPoint(m_ptMouse.x, 0), wxPoint(m_ptMouse.x, m_canvas.Height()));
    m_canvas.NotXorRedLine(wxPoint(0, m_ptMouse.y), wxPoint(m_canvas.Width(), m_ptMouse.y));
}

void CCaptureWindow::PaintAreaMode()
{
    DrawScreen();
    if (m_nClicks > 0)
        DrawRubberBand();
    else
        DrawCrossHair();
}

void CCaptureWindow::DrawClickMarker(int x, int y)
{
    for (int row = 0; row < 15; ++row) {
        for (int column = kMarkerSpans[row][0]; column <= kMarkerSpans[row][1]; ++column)
            m_canvas.SetPixel(x - 7 + column, y - 7 + row, kMarker);
    }
}

void CCaptureWindow::PaintMatchMode()
{
    DrawScreen();
    const wxFont font = platform::UiFont(TextPixels());
    const int h = LineHeight();
    auto text = [&](const wchar_t* line, int left, int top, int bottom, std::uint32_t colour, std::uint32_t back,
                    bool centred = true) { m_canvas.DrawText(line, font, left, top, bottom, centred, colour, back); };

    if (m_bMatchFailed) {
        // Where the rejected cut was found, or where it was made when it was found nowhere.
        const wxRect& at = m_rcVerify.IsEmpty() ? m_rcRejectedCut : m_rcVerify;
        text(L" Error - Match Failed: Area is too small or ambiguous.", at.x, at.y - h, at.y, kRed, kTextBack);
    } else if (m_nClicks == 0) {
        if (!m_rcFound.IsEmpty()) {
            m_canvas.Draw3dRect(m_rcFound, kFoundInner, kFoundInner);
            m_canvas.Draw3dRect(wxRect(m_rcFound).Inflate(1), kFoundOuter, kFoundOuter);
            const int bottom = m_rcFound.GetBottom() + 1;
            const int right = m_rcFound.GetRight() + 1;
            text(L" Current Match FOUND (Press ESC to keep it)", m_rcFound.x, bottom, bottom + h, kFoundText, kWhite);
            const wxPoint p = m_rcFound.GetTopLeft() + m_ptOldOffset;
            m_canvas.Line(p, wxPoint(p.x, bottom + 10), kBlack);
            m_canvas.Line(p, wxPoint(p.x, m_rcFound.y - 10), kBlack);
            m_canvas.Line(p, wxPoint(m_rcFound.x - 10, p.y), kBlack);
            m_canvas.Line(p, wxPoint(right + 10, p.y), kBlack);
            DrawClickMarker(p.x, p.y);
        } else if (!m_StoredAnchor.IsEmpty()) {
            text(L" Current Match FAILED (Esc to Exit): ", 0, h, 2 * h, kRed, kWhite);
            m_canvas.FillSolidRect(wxRect(0, 2 * h + 4, m_StoredAnchor.m_nWidth + 2, m_StoredAnchor.m_nHeight + 2), kRed);
            m_canvas.DrawBitmap(m_StoredAnchor, 1, 2 * h + 5);
        }
        text(L" 1. Draw rectangle around Anchor Area (ex: button, icon, text) ", m_ptMouse.x, m_ptMouse.y - 2 * h,
             m_ptMouse.y - h, kRed, kTextBack);
        text(L" When the command runs, it will search for that area on screen ", m_ptMouse.x, m_ptMouse.y - h,
             m_ptMouse.y, kRed, kTextBack);
    } else if (m_nClicks == 1) {
        text(L" 2. Finish the area, keep it large for best match ", m_ptMouse.x, m_ptMouse.y + h, m_ptMouse.y + 2 * h,
             kRed, kTextBack, false);
        text(L" Make sure the area is something that normally doesn't change ", m_ptMouse.x, m_ptMouse.y + 2 * h,
             m_ptMouse.y + 3 * h, kRed, kTextBack, false);
    } else if (m_nClicks == 2) {
        text(L" 3. Select where the mouse should click on the screen relative to the Anchor Area ", m_rcArea.x,
             m_rcArea.y - 2 * h, m_rcArea.y - h, kRed, kTextBack);
        text(L" (It can be inside the Anchor, but also somewhere outside the rectangle) ", m_rcArea.x, m_rcArea.y - h,
             m_rcArea.y, kRed, kTextBack);
    }

    if (m_nClicks == 2) {
        m_canvas.Draw3dRect(m_rcArea, kRed, kRed);
        DrawCrossHair();
    } else if (m_nClicks == 1) {
        DrawRubberBand();
    } else {
        DrawCrossHair();
    }

    if (!m_rcVerify.IsEmpty()) {
        m_canvas.Draw3dRect(m_rcVerify, kBlue, kBlue);
        if (!m_bMatchFailed) {
            const int bottom = m_rcVerify.GetBottom() + 1;
            text(L" Matched OK ", m_rcVerify.x, bottom, bottom + h, kWhite, kTextBack);
        }
    }
}
