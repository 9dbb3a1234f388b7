// Drawing primitives of the owner-drawn controls, with pixel-exact results: fills and frames are
// solid rectangles (never antialiased lines), and text is drawn on one line, clipped to its
// rectangle, with "&" marking an underlined character as in control labels.
// Colours are 0x00BBGGRR values.
#pragma once

#include <wx/dc.h>

#include <cstdint>

wxColour ColourOf(uint32_t colorref);
uint32_t ColorrefOf(const wxColour& colour);

void FillSolidRect(wxDC& dc, const wxRect& rect, uint32_t colour);

// A one-pixel frame just inside the rectangle: top and left edges in one colour, right and
// bottom edges in the other.
void Draw3dRect(wxDC& dc, const wxRect& rect, uint32_t topLeft, uint32_t bottomRight);

// alignment: wxALIGN_* flags for both directions (wxALIGN_LEFT | wxALIGN_TOP is the plain case).
void DrawSingleLineText(wxDC& dc, const wxString& text, const wxRect& rect, int alignment);

// Width of the text as DrawSingleLineText draws it.
int SingleLineTextWidth(wxDC& dc, const wxString& text);
