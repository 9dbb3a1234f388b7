#include "ui/controls/HeadStatic.h"

#include "platform/ui/DialogUnits.h"
#include "ui/controls/DcDrawing.h"
#include "ui/controls/MemDC2.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

wxBEGIN_EVENT_TABLE(CHeadStatic, wxControl)
    EVT_PAINT(CHeadStatic::OnPaint)
wxEND_EVENT_TABLE()

namespace {

constexpr uint32_t CentredCaptionFill = 0x8080C0;
constexpr uint32_t RightCaptionFill = 0xC08080;
constexpr uint32_t CaptionText = 0xFFFFFF;
constexpr uint32_t BlinkText = 0x404040;

wxFont CaptionFont()
{
    return platform::UiFont(static_cast<int>(platform::MenuFontHeight() * 0.84), wxFONTWEIGHT_BOLD);
}

}  // namespace

CHeadStatic::CHeadStatic(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& position,
                         const wxSize& size, int alignVariant)
    : wxControl(parent, id, position, size, wxBORDER_NONE)
    , alignVariant(alignVariant)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxControl::SetLabel(text);
}

void CHeadStatic::SetLabel(const wxString& text)
{
    wxControl::SetLabel(text);
    Refresh();
}

void CHeadStatic::OnTimer(int)
{
    blinkPhase = !blinkPhase;
    Refresh();
}

void CHeadStatic::OnPaint(wxPaintEvent&)
{
    wxPaintDC paint(this);
    CMemDC2 dc(paint, GetClientRect());
    PaintTo(dc);
}

void CHeadStatic::PaintTo(wxDC& dc) const
{
    const wxRect client(GetClientSize());
    uint32_t fill = colour;
    if (blinkPhase)
        fill = ColorrefOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    else if (alignVariant == 2)
        fill = RightCaptionFill;
    else if (alignVariant == 1)
        fill = CentredCaptionFill;
    FillSolidRect(dc, client, fill);

    dc.SetFont(CaptionFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(ColourOf(blinkPhase ? BlinkText : CaptionText));
    DrawSingleLineText(dc, GetLabel(), client, wxALIGN_CENTRE);
}
