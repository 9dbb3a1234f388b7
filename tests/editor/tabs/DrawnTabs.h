// Where a tab strip's tabs are drawn. The strip places its tabs as it paints them: before its first
// paint its hit test answers for places where no tab is drawn yet.
#pragma once

#include "editor/tabs/MicroTab.h"
#include "tests/support/PointerInput.h"

#include <optional>

namespace testsupport {

// The middle of the tab (client coordinates) as the strip draws it, once it has painted; none when
// the tab is not shown or the strip did not paint.
inline std::optional<wxPoint> DrawnTabPoint(CMicroTab& strip, int tab)
{
    EventSeen<wxPaintEvent> paints(&strip, wxEVT_PAINT);
    strip.Refresh();
    if (!paints.WaitFor())
        return std::nullopt;
    int first = -1;
    int last = -1;
    for (int x = 0; x < strip.GetClientSize().x; ++x) {
        if (strip.HitTest(x) == tab) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    if (first < 0)
        return std::nullopt;
    return wxPoint((first + last) / 2, strip.GetClientSize().y / 2);
}

}  // namespace testsupport
