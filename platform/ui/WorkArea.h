// Where the program may place its own windows: the work area (the screen without the desktop's
// panels) of the display a window is on.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

namespace platform {

// The work area of the display the window is on; the first display's when there is no window
// or it is on none.
wxRect WorkAreaOf(const wxWindow* window);

// The rectangle moved as little as it takes to lie within the area; one larger than the area
// keeps its top-left corner in it.
wxRect KeptWithin(const wxRect& rect, const wxRect& area);

// A place for a window of the given size beside the owner's rectangle, within the area: at the
// owner's right edge plus the gap, else at its left edge, else moved within the area.
wxPoint PlaceBeside(const wxRect& owner, const wxSize& size, int gap, const wxRect& area);

}  // namespace platform
