// The slider helper's preview: the captured slider (or a drawn placeholder) enlarged to the
// dialog's frame, with four red bound lines the user drags by their grips, the handle that
// shows a test position, the "+" marks, and two bars that pan an image larger than the frame.
// The geometry and the drags are CSliderAdjustModel's; this window paints and forwards the mouse.
#pragma once

#include "core/imaging/ISImageEx.h"
#include "editor/model/SliderAdjustModel.h"

#include <wx/window.h>

// Sent to the parent when a drag ends (the only way the dialog learns of a change); the event's
// int is the drag mode.
wxDECLARE_EVENT(EVT_SLIDER_ADJUST_END, wxCommandEvent);

class CSliderAdjustWnd : public wxWindow {
public:
    CSliderAdjustWnd() = default;

    // Creates the window over the placeholder's rectangle and hides the placeholder.
    bool CreateOverControl(wxWindow* parent, wxWindow* placeholder);

    CISImageEx m_Image;  // 24-bit, R G B, rows top-down
    CSliderAdjustModel m_Model;

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnLButtonDown(wxMouseEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    SliderPreviewLayout CurrentLayout();
    // The visible part of the image, dimmed outside the bounds, drawn at the layout's origin.
    void DrawImage(wxDC& dc, const SliderPreviewLayout& layout);
    void EndDrag();

    wxDECLARE_EVENT_TABLE();
};
