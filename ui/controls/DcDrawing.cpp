#include "ui/controls/DcDrawing.h"


namespace {

// The text without its "&" marks and the index of the underlined character (-1 for none): "&&"
// shows one "&", a single "&" underlines the character after it, the first such one if there are
// more. Read here and not by the toolkit, which asserts at a second mark: a cell shows whatever
// a variable or a name holds, such as "R&D & more".
wxString PlainText(const wxString& text, int* underlined)
{
    wxString plain;
    int index = -1;
    for (auto character = text.begin(); character != text.end(); ++character) {
        if (*character == '&') {
            if (++character == text.end())
                break;
            if (*character != '&' && index < 0)
                index = static_cast<int>(plain.length());
        }
        plain += *character;
    }
    if (underlined)
        *underlined = index;
    // One line: line breaks do not break it.
    plain.Replace("\r", " ");
    plain.Replace("\n", " ");
    return plain;
}

}  // namespace

wxColour ColourOf(uint32_t colorref)
{
    return wxColour(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

uint32_t ColorrefOf(const wxColour& colour)
{
    return colour.Red() | (colour.Green() << 8) | (colour.Blue() << 16);
}

void FillSolidRect(wxDC& dc, const wxRect& rect, uint32_t colour)
{
    if (rect.IsEmpty())
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ColourOf(colour)));
    dc.DrawRectangle(rect);
}

void Draw3dRect(wxDC& dc, const wxRect& rect, uint32_t topLeft, uint32_t bottomRight)
{
    FillSolidRect(dc, wxRect(rect.x, rect.y, rect.width - 1, 1), topLeft);
    FillSolidRect(dc, wxRect(rect.x, rect.y, 1, rect.height - 1), topLeft);
    FillSolidRect(dc, wxRect(rect.GetRight(), rect.y, 1, rect.height), bottomRight);
    FillSolidRect(dc, wxRect(rect.x, rect.GetBottom(), rect.width, 1), bottomRight);
}

void DrawSingleLineText(wxDC& dc, const wxString& text, const wxRect& rect, int alignment)
{
    if (rect.IsEmpty())
        return;
    int underlined = -1;
    const wxString plain = PlainText(text, &underlined);
    wxDCClipper clip(dc, rect);
    dc.DrawLabel(plain, rect, alignment, underlined);
}

int SingleLineTextWidth(wxDC& dc, const wxString& text)
{
    return dc.GetTextExtent(PlainText(text, nullptr)).GetWidth();
}
