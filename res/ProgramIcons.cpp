#include "res/ProgramIcons.h"

#include "res/MainDialogIds.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <cstdint>

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Four pads on a dark rounded body, in the colours a pad controller lights them.
constexpr Rgb kBody = {0x2B, 0x2F, 0x3A};
constexpr Rgb kPads[4] = {{0xF2, 0x5F, 0x5C}, {0x70, 0xC1, 0xB3}, {0xFF, 0xE0, 0x66}, {0x50, 0x8C, 0xE0}};

wxIcon DrawIcon(int size)
{
    wxImage image(size, size);
    image.InitAlpha();
    const int corner = size / 6;
    const int margin = size / 8;
    const int gap = size / 16 + 1;
    const int pad = (size - 2 * margin - gap) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Rounded corners: transparent outside a quarter circle in each corner.
            const int cx = x < corner ? corner - x : x >= size - corner ? x - (size - corner - 1) : 0;
            const int cy = y < corner ? corner - y : y >= size - corner ? y - (size - corner - 1) : 0;
            const bool inside = cx * cx + cy * cy <= corner * corner;
            Rgb colour = kBody;
            const int px = x - margin;
            const int py = y - margin;
            const int column = px < pad ? 0 : px >= pad + gap && px < 2 * pad + gap ? 1 : -1;
            const int row = py < pad ? 0 : py >= pad + gap && py < 2 * pad + gap ? 1 : -1;
            if (px >= 0 && py >= 0 && column >= 0 && row >= 0)
                colour = kPads[row * 2 + column];
            image.SetRGB(x, y, colour.r, colour.g, colour.b);
            image.SetAlpha(x, y, inside ? 255 : 0);
        }
    }
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}

}  // namespace

wxIcon ProgramIcon(int resourceId)
{
    return DrawIcon(resourceId == IDI_SMALL ? 16 : 32);
}
