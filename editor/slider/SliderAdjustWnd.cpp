#include "editor/slider/SliderAdjustWnd.h"

#include "ui/controls/DcDrawing.h"
#include "ui/controls/MemDC2.h"

#include <wx/dcclient.h>
#include <wx/image.h>

#include <algorithm>
#include <cstring>

wxDEFINE_EVENT(EVT_SLIDER_ADJUST_END, wxCommandEvent);

wxBEGIN_EVENT_TABLE(CSliderAdjustWnd, wxWindow)
    EVT_PAINT(CSliderAdjustWnd::OnPaint)
    EVT_ERASE_BACKGROUND(CSliderAdjustWnd::OnEraseBackground)
    EVT_LEFT_DOWN(CSliderAdjustWnd::OnLButtonDown)
    EVT_LEFT_UP(CSliderAdjustWnd::OnLButtonUp)
    EVT_MOTION(CSliderAdjustWnd::OnMouseMove)
    EVT_MOUSE_CAPTURE_LOST(CSliderAdjustWnd::OnCaptureLost)
wxEND_EVENT_TABLE()

namespace {

constexpr std::uint32_t kBackground = 0x796B66;
constexpr std::uint32_t kGroove = 0xFFB973;
constexpr std::uint32_t kGrooveFirstLine = 0x4E423D;
constexpr std::uint32_t kGrooveLastLine = 0xC8BCB9;
constexpr std::uint32_t kHandleFace = 0xECE6E0;
constexpr std::uint32_t kHandleFrame = 0x19191C;
constexpr std::uint32_t kRidgeDark = 0x7C6963;
constexpr std::uint32_t kRidgeLight = 0xCAC1B8;
constexpr std::uint32_t kBoundLine = 0x0000FF;
constexpr std::uint32_t kGripActive = 0x6464C8;
constexpr std::uint32_t kGrip = 0xC8C8C8;
constexpr std::uint32_t kGripFrame = 0x202020;
constexpr std::uint32_t kCentreLine = 0xFFB973;
constexpr std::uint32_t kHandleMarker = 0x00B6FF;
constexpr std::uint32_t kMark = 0x0080FF;
constexpr std::uint32_t kPanBar = 0x8D7F7A;
constexpr std::uint32_t kPanBarFrame = 0x6F615C;
constexpr std::uint32_t kKnobActive = 0xCDD5F7;
constexpr std::uint32_t kKnobIdle = 0x988A85;

wxRect ToWx(const PreviewRect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }

// A one-pixel line from one point to the other, the end point left out, as window lines are
// drawn; only horizontal and vertical lines occur here.
void Line(wxDC& dc, const PreviewLine& line, std::uint32_t colour, int thickness = 1)
{
    const int left = std::min(line.from.x, line.to.x);
    const int top = std::min(line.from.y, line.to.y);
    if (line.from.y == line.to.y)
        FillSolidRect(dc, {left, top, std::abs(line.to.x - line.from.x), thickness}, colour);
    else
        FillSolidRect(dc, {left, top, thickness, std::abs(line.to.y - line.from.y)}, colour);
}

// Dotted: two pixels drawn, two left out.
void DottedLine(wxDC& dc, const PreviewLine& line, std::uint32_t colour)
{
    const bool horizontal = line.from.y == line.to.y;
    const int start = horizontal ? std::min(line.from.x, line.to.x) : std::min(line.from.y, line.to.y);
    const int end = horizontal ? std::max(line.from.x, line.to.x) : std::max(line.from.y, line.to.y);
    for (int at = start; at < end; at += 4) {
        const int length = std::min(2, end - at);
        FillSolidRect(dc, horizontal ? wxRect(at, line.from.y, length, 1) : wxRect(line.from.x, at, 1, length), colour);
    }
}

}  // namespace

bool CSliderAdjustWnd::CreateOverControl(wxWindow* parent, wxWindow* placeholder)
{
    if (!parent || !placeholder)
        return false;
    const wxRect rect = placeholder->GetRect();
    if (!Create(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxCLIP_CHILDREN | wxBORDER_NONE))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Show();
    placeholder->Hide();
    return true;
}

SliderPreviewLayout CSliderAdjustWnd::CurrentLayout()
{
    const wxSize client = GetClientSize();
    return m_Model.ComputeLayout(client.x, client.y, m_Image.m_nWidth, m_Image.m_nHeight,
                                 m_Image.HasPixels() && m_Image.m_nBitsPerPixel == 24);
}

void CSliderAdjustWnd::DrawImage(wxDC& dc, const SliderPreviewLayout& layout)
{
    const wxRect visible = wxRect(layout.origin.x, layout.origin.y, m_Image.m_nWidth, m_Image.m_nHeight)
                               .Intersect(ToWx(layout.client));
    if (visible.IsEmpty())
        return;
    // Only the part in the window is copied: a wide capture may be far larger than the frame.
    const int sx = visible.x - layout.origin.x;
    const int sy = visible.y - layout.origin.y;
    wxImage part(visible.width, visible.height, false);
    const std::size_t rowBytes = static_cast<std::size_t>(visible.width) * 3;
    for (int row = 0; row < visible.height; ++row) {
        const std::uint8_t* from = m_Image.Pixels() + (static_cast<std::size_t>(sy + row) * m_Image.m_nWidth + sx) * 3;
        std::memcpy(part.GetData() + row * rowBytes, from, rowBytes);
    }
    const PreviewRect& bounds = m_Model.m_rcBounds;
    DimOutsideSliderBounds(part.GetData(), visible.width, visible.height,
                           {bounds.left - sx, bounds.top - sy, bounds.right - sx, bounds.bottom - sy});
    dc.DrawBitmap(wxBitmap(part), visible.GetPosition());
}

void CSliderAdjustWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC paint(this);
    CMemDC2 dc(paint, GetClientRect());
    const SliderPreviewLayout layout = CurrentLayout();
    FillSolidRect(dc, ToWx(layout.client), kBackground);
    if (!layout.hasImage)
        return;

    DrawImage(dc, layout);
    for (const PreviewRect& strip : layout.clearingStrips)
        FillSolidRect(dc, ToWx(strip), kBackground);

    const PreviewRect& H = layout.handle;
    if (!m_Model.m_bCaptured) {
        const PreviewRect& groove = layout.groove;
        FillSolidRect(dc, ToWx(groove), kGroove);
        if (m_Model.m_bVertical) {
            FillSolidRect(dc, {groove.left, groove.top, 1, groove.Height()}, kGrooveFirstLine);
            FillSolidRect(dc, {groove.right - 1, groove.top, 1, groove.Height()}, kGrooveLastLine);
        } else {
            FillSolidRect(dc, {groove.left, groove.top, groove.Width(), 1}, kGrooveFirstLine);
            FillSolidRect(dc, {groove.left, groove.bottom - 1, groove.Width(), 1}, kGrooveLastLine);
        }
        FillSolidRect(dc, ToWx(H), kHandleFace);
        Draw3dRect(dc, ToWx(H), kHandleFrame, kHandleFrame);
        for (const PreviewPoint& ridge : layout.ridges) {
            FillSolidRect(dc, {ridge.x, ridge.y, 1, 5}, kRidgeDark);
            FillSolidRect(dc, {ridge.x + 1, ridge.y + 1, 1, 5}, kRidgeLight);
        }
    }

    for (const PreviewLine& line : layout.boundLines)
        Line(dc, line, kBoundLine);
    const std::pair<const PreviewRect*, int> grips[] = {{&m_Model.m_rcLeftHandle, SLIDER_DRAG_LEFT},
                                                        {&m_Model.m_rcRightHandle, SLIDER_DRAG_RIGHT},
                                                        {&m_Model.m_rcTopHandle, SLIDER_DRAG_TOP},
                                                        {&m_Model.m_rcBottomHandle, SLIDER_DRAG_BOTTOM}};
    for (const auto& [grip, mode] : grips) {
        FillSolidRect(dc, ToWx(*grip), m_Model.m_nDragMode == mode ? kGripActive : kGrip);
        Draw3dRect(dc, ToWx(*grip), kGripFrame, kGripFrame);
    }

    if (m_Model.m_bCaptured) {
        Line(dc, layout.centreLine, kCentreLine, 2);
        Line(dc, layout.handleLine, kHandleMarker);
        FillSolidRect(dc, ToWx(layout.handleMarker), kHandleMarker);
        Draw3dRect(dc, ToWx(layout.handleMarker), kHandleFrame, kHandleFrame);
    }

    for (const PreviewLine& mark : layout.markLines)
        DottedLine(dc, mark, kMark);

    for (const PreviewRect* bar : {&m_Model.m_rcHBarFull, &m_Model.m_rcVBarFull}) {
        FillSolidRect(dc, ToWx(*bar), kPanBar);
        Draw3dRect(dc, ToWx(*bar), kPanBarFrame, kPanBarFrame);
    }
    FillSolidRect(dc, ToWx(layout.hKnob), layout.hKnobActive ? kKnobActive : kKnobIdle);
    FillSolidRect(dc, ToWx(layout.vKnob), layout.vKnobActive ? kKnobActive : kKnobIdle);
}

void CSliderAdjustWnd::OnLButtonDown(wxMouseEvent& event)
{
    if (!m_Model.Press(event.GetX(), event.GetY()))
        return;
    if (!HasCapture())
        CaptureMouse();
    Refresh();
}

void CSliderAdjustWnd::OnMouseMove(wxMouseEvent& event)
{
    if (m_Model.Move(event.GetX(), event.GetY()))
        Refresh();
}

void CSliderAdjustWnd::OnLButtonUp(wxMouseEvent&)
{
    if (HasCapture())
        ReleaseMouse();
    EndDrag();
}

void CSliderAdjustWnd::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    EndDrag();
}

void CSliderAdjustWnd::EndDrag()
{
    m_Model.Release();
    // The bounds are limited to the image before the dialog reads them.
    CurrentLayout();
    Refresh();
    Update();
    wxCommandEvent ended(EVT_SLIDER_ADJUST_END, GetId());
    ended.SetEventObject(this);
    ended.SetInt(m_Model.m_nDragMode);
    GetParent()->GetEventHandler()->ProcessEvent(ended);
}
