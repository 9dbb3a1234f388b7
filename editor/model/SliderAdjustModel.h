// What the slider helper's preview shows and how it answers the mouse, without a window: the
// layout of one paint (image, bound lines and their grips, the handle, the "+" marks, the pan
// bars), the dimming outside the bounds, and the drags of bounds, handle and pan knobs. The
// preview window paints what ComputeLayout returns and forwards its mouse events here.
#pragma once

#include <cstdint>
#include <vector>

struct PreviewPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PreviewPoint&) const = default;
};

// left and top inside, right and bottom outside, as window rectangles are.
struct PreviewRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const PreviewRect&) const = default;
};

struct PreviewLine {
    PreviewPoint from;
    PreviewPoint to;
    bool operator==(const PreviewLine&) const = default;
};

// Drag modes (m_nDragMode).
constexpr int SLIDER_DRAG_NONE = 0;
constexpr int SLIDER_DRAG_LEFT = 1;
constexpr int SLIDER_DRAG_RIGHT = 2;
constexpr int SLIDER_DRAG_TOP = 3;
constexpr int SLIDER_DRAG_BOTTOM = 4;
constexpr int SLIDER_DRAG_POSITION = 5;
constexpr int SLIDER_DRAG_PAN_X = 6;
constexpr int SLIDER_DRAG_PAN_Y = 7;

// A preview image is made only up to this size: a slider larger than any screen can only come
// from numbers typed into a script, and its image would cost width x height x 3 bytes.
constexpr int kMaxSliderPreviewSide = 8192;
constexpr long long kMaxSliderPreviewPixels = 16LL * 1024 * 1024;
bool SliderPreviewSizeFits(int width, int height);

// Dims every pixel outside the bounds of a 24-bit R, G, B image (rows top-down, no padding); the
// right column and bottom row of the bounds count as inside. The buffer holds width x height x 3
// bytes.
void DimOutsideSliderBounds(std::uint8_t* rgb, int width, int height, const PreviewRect& bounds);

// Everything one paint draws, in client pixels.
struct SliderPreviewLayout {
    PreviewRect client;
    PreviewRect area;      // the image area: the client less the two pan bars
    PreviewRect viewport;  // the area less 10 pixels on every side
    std::vector<PreviewRect> clearingStrips;  // painted over the image with the background again

    bool hasImage = false;  // without it only the background is painted
    PreviewPoint origin;    // where the image's top-left pixel goes
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0, midX = 0, midY = 0;
    PreviewRect handle;

    // Not captured: the drawn groove and its three grip ridges (the top-left of each dark line).
    PreviewRect groove;
    std::vector<PreviewPoint> ridges;

    // Captured: the centre line through the bounds, and the handle marker with its line across
    // the track.
    PreviewLine centreLine;
    PreviewRect handleMarker;
    PreviewLine handleLine;

    std::vector<PreviewLine> boundLines;  // left, right, top, bottom
    std::vector<PreviewLine> markLines;   // one per "+" mark
    PreviewRect hKnob, vKnob;
    bool hKnobActive = false, vKnobActive = false;
};

class CSliderAdjustModel {
public:
    // Works out one paint: clamps the pan offsets and (with an image) the bounds, and refreshes
    // the rectangles the mouse is tested against.
    SliderPreviewLayout ComputeLayout(int clientWidth, int clientHeight, int imageWidth, int imageHeight,
                                      bool hasPixels);

    // The left button went down: true when it hit something, which starts a drag.
    bool Press(int x, int y);
    // The mouse moved: true when the preview must repaint.
    bool Move(int x, int y);
    void Release() { m_bDragging = false; }

    PreviewRect m_rcBounds;  // the slider in image pixels
    bool m_bDragging = false;
    PreviewPoint m_ptOrigin;
    PreviewRect m_rcLeftHandle, m_rcTopHandle, m_rcRightHandle, m_rcBottomHandle;
    PreviewRect m_rcPosTrack;  // the handle's cross-section over the whole track
    float m_fPos = 30.0f;      // the handle's position in percent
    int m_nDragMode = SLIDER_DRAG_NONE;
    bool m_bCaptured = false;  // the image is a screen capture, not the placeholder
    int m_nPanX = 0, m_nPanY = 0;
    double m_dPanScaleX = 0.0, m_dPanScaleY = 0.0;
    PreviewRect m_rcHBar, m_rcVBar, m_rcHBarFull, m_rcVBarFull;
    bool m_bVertical = false;
    std::vector<unsigned> m_Marks;  // whole percent

private:
    void DragTo(int x, int y);
};
