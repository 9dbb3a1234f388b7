#include "ui/macro-editor/CommandImages.h"

#include "platform/ui/DialogUnits.h"
#include "res/CommandMenu.h"
#include "ui/controls/DcDrawing.h"
#include "ui/macro-editor/CommandPanel.h"

#include <wx/dcmemory.h>

namespace {

constexpr int kImageSize = 16;
constexpr int kImageCount = CMD_MATCH_AND_CLICK + 1;

int KindOfMenuCommand(int command)
{
    for (const CommandMenuItem& item : CommandMenuItems) {
        if (item.command == command)
            return item.kind;
    }
    return -1;
}

}  // namespace

wxBitmap DrawCommandKindImage(int kind, int size)
{
    const CommandKindPanel* panel = FindCommandKindPanel(kind);
    if (!panel)
        return wxBitmap();
    wxBitmap bitmap(size, size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ColourOf(panel->headerColour)));
    dc.DrawRoundedRectangle(0, 0, size, size, size / 5.0);
    dc.SetFont(platform::UiFont(size * 3 / 4, wxFONTWEIGHT_BOLD));
    dc.SetTextForeground(*wxWHITE);
    const wxString letter(panel->glyph);
    const wxSize extent = dc.GetTextExtent(letter);
    dc.DrawText(letter, (size - extent.x) / 2, (size - extent.y) / 2);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

bool CreateCommandImageList(wxImageList& images)
{
    if (!images.Create(kImageSize, kImageSize, false, kImageCount))
        return false;
    for (int kind = 0; kind < kImageCount; ++kind) {
        if (images.Add(DrawCommandKindImage(kind, kImageSize)) < 0)
            return false;
    }
    return true;
}

wxBitmap LoadMenuBitmap(int resourceId)
{
    for (const CommandMenuBitmap& entry : CommandMenuBitmaps) {
        if (entry.bitmap == resourceId)
            return DrawCommandKindImage(KindOfMenuCommand(entry.command), 13);
    }
    return wxBitmap();
}
