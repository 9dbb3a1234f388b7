// The bitmaps shown beside the items of the Add Command menu, each with the menu command it
// belongs to: entry i of one list belongs to entry i of the other.
#pragma once

#include <wx/bitmap.h>

#include <vector>

class CMenuBitmapList {
public:
    // Returns the new entry's index; when the bitmap cannot be had nothing is added and the
    // result is the count less 1.
    int AddMenuBitmap(int bitmapId, int menuCommand);
    // The bitmap of the first entry with the command; an invalid bitmap when there is none.
    wxBitmap FindMenuBitmap(int menuCommand) const;

private:
    std::vector<wxBitmap> m_Bitmaps;
    std::vector<int> m_MenuCommands;
};
