#include "ui/macro-editor/MenuBitmapList.h"

#include "ui/macro-editor/CommandImages.h"

#include <algorithm>

int CMenuBitmapList::AddMenuBitmap(int bitmapId, int menuCommand)
{
    const wxBitmap bitmap = LoadMenuBitmap(bitmapId);
    if (bitmap.IsOk()) {
        m_Bitmaps.push_back(bitmap);
        m_MenuCommands.push_back(menuCommand);
    }
    return static_cast<int>(m_Bitmaps.size()) - 1;
}

wxBitmap CMenuBitmapList::FindMenuBitmap(int menuCommand) const
{
    const auto found = std::ranges::find(m_MenuCommands, menuCommand);
    if (found == m_MenuCommands.end())
        return wxBitmap();
    return m_Bitmaps[static_cast<std::size_t>(found - m_MenuCommands.begin())];
}
