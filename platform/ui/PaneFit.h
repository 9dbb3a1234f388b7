// Fits a window laid out by a template into less room than the template asks for: its panes
// (the parts that show more the larger they are, such as a text or a list) give up room, each
// down to the least it keeps, and the controls around them move along, so that every button
// stays in the window.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

#include <span>
#include <vector>

namespace platform {

// One pane along one axis: its length in the template and the least it keeps, in pixels.
struct ShrinkingPane {
    int length;
    int minimum;
};

// What each pane gives up so that the panes together are the shortfall shorter: in proportion to
// what each can give. When they cannot give that much, each stands at its minimum.
std::vector<int> PaneLosses(std::span<const ShrinkingPane> panes, int shortfall);

// How a control's edges follow the panes: each edge moves back by what the first so many panes
// along its axis gave up (0: it stays; the number of panes: it moves by all they gave).
struct PaneAnchors {
    int id;
    int left, right, top, bottom;
};

// The control's template rectangle with its edges moved by the panes' losses across and down.
wxRect MovedByPanes(const wxRect& rect, const PaneAnchors& anchors, std::span<const int> lossesAcross,
                    std::span<const int> lossesDown);

// The client size the window may have within the work area of its owner's display (its own where
// it has no owner), the window's frame, title, menu and tool bars left out.
wxSize ClientRoom(const wxTopLevelWindow& window, const wxWindow* owner);

// Where the window's client area is taller than the room: its one pane gives up height, down to
// the minimum, and every control below the pane moves up along. Returns the height given up.
int ShrinkPaneDown(wxWindow& window, wxWindow& pane, int minimum, int roomHeight);

}  // namespace platform
