#include "editor/model/SliderAdjustModel.h"

#include <algorithm>

namespace {

PreviewRect Deflate(PreviewRect rect, int by) { return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by}; }

int Truncate(float value) { return static_cast<int>(value); }

}  // namespace

bool SliderPreviewSizeFits(int width, int height)
{
    return width >= 1 && height >= 1 && width <= kMaxSliderPreviewSide && height <= kMaxSliderPreviewSide &&
           static_cast<long long>(width) * height <= kMaxSliderPreviewPixels;
}

void DimOutsideSliderBounds(std::uint8_t* rgb, int width, int height, const PreviewRect& bounds)
{
    for (int y = 0; y < height; ++y) {
        const bool rowOutside = y < bounds.top || y > bounds.bottom;
        std::uint8_t* pixel = rgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
        for (int x = 0; x < width; ++x, pixel += 3) {
            if (!rowOutside && x >= bounds.left && x <= bounds.right)
                continue;
            // Blue only halved: the dimmed part keeps a cool tint.
            pixel[0] = static_cast<std::uint8_t>(pixel[0] / 3 + 60);
            pixel[1] = static_cast<std::uint8_t>(pixel[1] / 3 + 60);
            pixel[2] = static_cast<std::uint8_t>(pixel[2] / 2 + 60);
        }
    }
}

SliderPreviewLayout CSliderAdjustModel::ComputeLayout(int clientWidth, int clientHeight, int imageWidth,
                                                      int imageHeight, bool hasPixels)
{
    SliderPreviewLayout layout;
    const PreviewRect client{0, 0, clientWidth, clientHeight};
    const PreviewRect area{client.left, client.top, client.right - 20, client.bottom - 20};
    layout.client = client;
    layout.area = area;
    m_rcHBarFull = {client.left, area.bottom, area.right, client.bottom};
    m_rcHBar = {m_rcHBarFull.left + 10, m_rcHBarFull.top, m_rcHBarFull.right - 10, m_rcHBarFull.bottom};
    m_rcVBarFull = {area.right, client.top, client.right, client.bottom};
    m_rcVBar = {m_rcVBarFull.left, m_rcVBarFull.top + 10, m_rcVBarFull.right, m_rcVBarFull.bottom - 10};
    const PreviewRect viewport = Deflate(area, 10);
    layout.viewport = viewport;
    layout.clearingStrips = {{area.left, area.top, area.left + 8, area.bottom},
                             {area.left, area.bottom - 8, area.right, area.bottom}};

    const int maxX = std::max(0, (imageWidth - viewport.Width()) / 2);
    const int maxY = std::max(0, (imageHeight - viewport.Height()) / 2);
    m_nPanX = std::clamp(m_nPanX, -maxX, maxX);
    m_nPanY = std::clamp(m_nPanY, -maxY, maxY);
    if (!hasPixels || imageWidth <= 0 || imageHeight <= 0)
        return layout;
    layout.hasImage = true;

    m_ptOrigin = {10 + (viewport.Width() - imageWidth) / 2 + m_nPanX, 10 + (viewport.Height() - imageHeight) / 2 + m_nPanY};
    layout.origin = m_ptOrigin;
    // Compared unsigned, as the bounds always were: a negative right or bottom becomes the
    // image's whole width or height.
    m_rcBounds.left = std::max(m_rcBounds.left, 0);
    m_rcBounds.top = std::max(m_rcBounds.top, 0);
    if (static_cast<unsigned>(m_rcBounds.right) > static_cast<unsigned>(imageWidth))
        m_rcBounds.right = imageWidth;
    if (static_cast<unsigned>(m_rcBounds.bottom) > static_cast<unsigned>(imageHeight))
        m_rcBounds.bottom = imageHeight;

    const int L = m_rcBounds.left, T = m_rcBounds.top, R = m_rcBounds.right, B = m_rcBounds.bottom;
    const int ox = m_ptOrigin.x, oy = m_ptOrigin.y;
    const int x0 = ox + L, x1 = ox + R, y0 = oy + T, y1 = oy + B;
    const int midX = ox + L + (R - L) / 2, midY = oy + T + (B - T) / 2;
    layout.x0 = x0, layout.x1 = x1, layout.y0 = y0, layout.y1 = y1, layout.midX = midX, layout.midY = midY;

    // The handle runs over the track less its own length; the marks below use all of it.
    const int n = m_bCaptured ? 8 : std::clamp(R - L, 1, 20);
    PreviewRect& H = layout.handle;
    if (m_bVertical) {
        H.top = y0 + Truncate(static_cast<float>(y1 - y0 - 10) / 100.0f * m_fPos);
        H.bottom = H.top + 11;
        const int half = std::max(n / 2, 5);
        H.left = midX - half;
        H.right = midX + half;
        m_rcPosTrack = {H.left, y0, H.right, y1};
    } else {
        H.left = x0 + Truncate(static_cast<float>(x1 - x0 - n + 1) / 100.0f * m_fPos);
        H.right = H.left + n;
        H.top = midY - 5;
        H.bottom = midY + 6;
        m_rcPosTrack = {x0, H.top, x1, H.bottom};
    }

    if (!m_bCaptured) {
        layout.groove = m_bVertical ? PreviewRect{midX - 2, y0, midX + 3, y1} : PreviewRect{x0, midY - 2, x1, midY + 3};
        for (int k = 0; k < 3; ++k) {
            const int left = H.left + 6 + 3 * k;
            if (left < H.right)
                layout.ridges.push_back({left, H.top + 3});
        }
    }

    const PreviewRect& V = viewport;
    layout.boundLines = {{{x0, 0}, {x0, V.bottom}},
                         {{x1, 0}, {x1, V.bottom}},
                         {{V.left, y0}, {V.right + 10, y0}},
                         {{V.left, y1}, {V.right + 10, y1}}};
    m_rcLeftHandle = {x0 - 5, V.bottom - 2, x0 + 5, V.bottom + 9};
    m_rcRightHandle = {x1 - 5, V.bottom - 2, x1 + 5, V.bottom + 9};
    m_rcTopHandle = {V.left - 9, y0 - 5, V.left + 1, y0 + 5};
    m_rcBottomHandle = {V.left - 9, y1 - 5, V.left + 1, y1 + 5};

    if (m_bCaptured) {
        if (m_bVertical) {
            const int x = x0 + static_cast<int>((R - L) * 0.5);
            layout.centreLine = {{x, y0}, {x, y1}};
            layout.handleMarker = {H.left - 2, H.top + 2, H.right + 2, H.bottom - 2};
            const int y = layout.handleMarker.top + layout.handleMarker.Height() / 2;
            layout.handleLine = {{layout.handleMarker.left - 10, y}, {layout.handleMarker.right + 10, y}};
        } else {
            const int y = y0 + static_cast<int>((B - T) * 0.5);
            layout.centreLine = {{x0, y}, {x1, y}};
            layout.handleMarker = {H.left + 1, H.top - 2, H.right, H.bottom + 2};
            const int x = layout.handleMarker.left + layout.handleMarker.Width() / 2;
            layout.handleLine = {{x, layout.handleMarker.top - 10}, {x, layout.handleMarker.bottom + 10}};
        }
    }

    for (const unsigned p : m_Marks) {
        if (m_bVertical) {
            const int y = y0 + static_cast<int>(p * ((y1 - y0) / 100.0));
            layout.markLines.push_back({{V.left, y}, {V.right, y}});
        } else {
            const int x = x0 + static_cast<int>(p * ((x1 - x0) / 100.0));
            layout.markLines.push_back({{x, V.top}, {x, V.bottom}});
        }
    }

    m_dPanScaleX = maxX > 0 ? (m_rcHBar.Width() * 0.5) / maxX : 0.0;
    m_dPanScaleY = maxY > 0 ? (m_rcVBar.Height() * 0.5) / maxY : 0.0;
    const int hx = m_rcHBar.left + m_rcHBar.Width() / 2 + static_cast<int>(-m_nPanX * m_dPanScaleX);
    const int hy = m_rcHBar.top + m_rcHBar.Height() / 2;
    layout.hKnob = {hx - 8, hy - 8, hx + 8, hy + 8};
    const int vx = m_rcVBar.left + m_rcVBar.Width() / 2;
    const int vy = m_rcVBar.top + m_rcVBar.Height() / 2 + static_cast<int>(-m_nPanY * m_dPanScaleY);
    layout.vKnob = {vx - 8, vy - 8, vx + 8, vy + 8};
    layout.hKnobActive = m_dPanScaleX > 0;
    layout.vKnobActive = m_dPanScaleY > 0;
    return layout;
}

bool CSliderAdjustModel::Press(int x, int y)
{
    m_nDragMode = SLIDER_DRAG_NONE;
    // Later hits win: the handle's track over a grip, a pan bar over both.
    const std::pair<const PreviewRect*, int> targets[] = {
        {&m_rcLeftHandle, SLIDER_DRAG_LEFT},   {&m_rcRightHandle, SLIDER_DRAG_RIGHT},
        {&m_rcTopHandle, SLIDER_DRAG_TOP},     {&m_rcBottomHandle, SLIDER_DRAG_BOTTOM},
        {&m_rcPosTrack, SLIDER_DRAG_POSITION}, {&m_rcHBarFull, SLIDER_DRAG_PAN_X},
        {&m_rcVBarFull, SLIDER_DRAG_PAN_Y},
    };
    for (const auto& [rect, mode] : targets) {
        if (rect->Contains(x, y))
            m_nDragMode = mode;
    }
    if (m_nDragMode == SLIDER_DRAG_NONE)
        return false;
    if (m_nDragMode >= SLIDER_DRAG_POSITION)
        DragTo(x, y);
    m_bDragging = true;
    return true;
}

bool CSliderAdjustModel::Move(int x, int y)
{
    if (!m_bDragging) {
        m_nDragMode = SLIDER_DRAG_NONE;
        return false;
    }
    if (m_nDragMode == SLIDER_DRAG_NONE)
        return false;
    DragTo(x, y);
    return true;
}

void CSliderAdjustModel::DragTo(int x, int y)
{
    switch (m_nDragMode) {
    case SLIDER_DRAG_LEFT:
        m_rcBounds.left = x - m_ptOrigin.x;
        break;
    case SLIDER_DRAG_RIGHT:
        m_rcBounds.right = x - m_ptOrigin.x;
        break;
    case SLIDER_DRAG_TOP:
        m_rcBounds.top = y - m_ptOrigin.y;
        break;
    case SLIDER_DRAG_BOTTOM:
        m_rcBounds.bottom = y - m_ptOrigin.y;
        break;
    case SLIDER_DRAG_POSITION: {
        const float f = m_bVertical ? static_cast<float>(y - m_rcPosTrack.top) / std::max(m_rcPosTrack.Height(), 1)
                                    : static_cast<float>(x - m_rcPosTrack.left) / std::max(m_rcPosTrack.Width(), 1);
        m_fPos = std::clamp(f, 0.0f, 1.0f) * 100.0f;
        break;
    }
    case SLIDER_DRAG_PAN_X:
        if (m_dPanScaleX > 0)
            m_nPanX = static_cast<int>(-(x - (m_rcHBar.left + m_rcHBar.Width() / 2)) / m_dPanScaleX);
        break;
    case SLIDER_DRAG_PAN_Y:
        if (m_dPanScaleY > 0)
            m_nPanY = static_cast<int>(-(y - (m_rcVBar.top + m_rcVBar.Height() / 2)) / m_dPanScaleY);
        break;
    default:
        break;
    }
    // A bound dragged past the other one swaps with it, so the slider never gets a negative size.
    if (m_nDragMode <= SLIDER_DRAG_BOTTOM) {
        if (m_rcBounds.left > m_rcBounds.right)
            std::swap(m_rcBounds.left, m_rcBounds.right);
        if (m_rcBounds.top > m_rcBounds.bottom)
            std::swap(m_rcBounds.top, m_rcBounds.bottom);
    }
}
