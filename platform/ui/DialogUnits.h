// Dialog units and the fixed UI fonts. Layouts are given in dialog units of a Windows-like dialog
// font: 4 units across are 6 pixels and 8 units down are 13 pixels at 96 dpi, scaled by the
// display's font resolution, so that every template fits and looks the same on every desktop.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>

namespace platform {

// The display's font resolution divided by 96 (1.0 on a standard display).
double DisplayScale();

// Pixels for a distance in dialog units, rounded as the dialog manager does (halves away from zero).
int DialogXToPixels(int units);
int DialogYToPixels(int units);

// A template rectangle in pixels: each of left, top, width and height is converted on its own.
wxRect DialogUnitsToPixels(const wxRect& units);

// The fixed dialog font, whose text metrics give the base units above (an 11-pixel em at 96 dpi).
// For the user-interface thread only.
wxFont DialogFont();

// Height of the menu font in pixels (12 at 96 dpi). Row heights, list column widths and caption
// fonts derive from it.
int MenuFontHeight();

// The UI typeface at a given em height in screen pixels.
wxFont UiFont(int pixelHeight, wxFontWeight weight = wxFONTWEIGHT_NORMAL);

}  // namespace platform
