#include "platform/ui/WorkArea.h"

#include <wx/display.h>
#include <wx/window.h>

#include <algorithm>

namespace platform {

wxRect WorkAreaOf(const wxWindow* window)
{
    const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

wxRect KeptWithin(const wxRect& rect, const wxRect& area)
{
    wxRect kept = rect;
    kept.x = std::max(area.x, std::min(rect.x, area.GetRight() + 1 - rect.width));
    kept.y = std::max(area.y, std::min(rect.y, area.GetBottom() + 1 - rect.height));
    return kept;
}

wxPoint PlaceBeside(const wxRect& owner, const wxSize& size, int gap, const wxRect& area)
{
    const wxRect right(owner.GetRight() + 1 + gap, owner.y, size.x, size.y);
    if (right.GetRight() <= area.GetRight())
        return KeptWithin(right, area).GetTopLeft();
    const wxRect left(owner.x - gap - size.x, owner.y, size.x, size.y);
    if (left.x >= area.x)
        return KeptWithin(left, area).GetTopLeft();
    return KeptWithin(right, area).GetTopLeft();
}

}  // namespace platform
