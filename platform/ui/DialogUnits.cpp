#include "platform/ui/DialogUnits.h"

#include <gtk/gtk.h>

#include <cmath>

namespace platform {

namespace {

constexpr int BaseUnitX = 6;   // pixels per 4 horizontal dialog units at 96 dpi
constexpr int BaseUnitY = 13;  // pixels per 8 vertical dialog units at 96 dpi
constexpr int DialogFontPixels = 11;
constexpr int MenuFontPixels = 12;
constexpr const char* UiFaceName = "Liberation Sans";

int ScaleAndRound(double pixelsAt96Dpi)
{
    return static_cast<int>(std::lround(pixelsAt96Dpi * DisplayScale()));
}

}  // namespace

double DisplayScale()
{
    // Pango lays text out at the screen's font resolution, so the base units follow the same value
    // to keep text and boxes in proportion.
    GdkScreen* screen = gdk_screen_get_default();
    const double resolution = screen ? gdk_screen_get_resolution(screen) : -1.0;
    return resolution > 0 ? resolution / 96.0 : 1.0;
}

int DialogXToPixels(int units)
{
    return ScaleAndRound(units * BaseUnitX / 4.0);
}

int DialogYToPixels(int units)
{
    return ScaleAndRound(units * BaseUnitY / 8.0);
}

wxRect DialogUnitsToPixels(const wxRect& units)
{
    return wxRect(DialogXToPixels(units.x), DialogYToPixels(units.y), DialogXToPixels(units.width),
                  DialogYToPixels(units.height));
}

wxFont UiFont(int pixelHeight, wxFontWeight weight)
{
    // Pango turns points into pixels at the screen's font resolution.
    return wxFont(wxFontInfo(pixelHeight * 72.0 / (96.0 * DisplayScale())).FaceName(UiFaceName).Weight(weight));
}

wxFont DialogFont()
{
    // One font object while the scale stays: a window given the font its parent already has
    // then compares it as the same object, where two equal fonts are compared by measuring text
    // on the screen.
    static wxFont font;
    static int fontPixels = 0;
    const int pixels = ScaleAndRound(DialogFontPixels);
    if (!font.IsOk() || pixels != fontPixels) {
        font = UiFont(pixels);
        fontPixels = pixels;
    }
    return font;
}

int MenuFontHeight()
{
    return ScaleAndRound(MenuFontPixels);
}

}  // namespace platform
