#include "tests/support/PointerInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace testsupport {

bool SendDoubleClick()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // The server itself waits between the two clicks: however late this process runs, the
    // second click follows the first within the toolkit's double-click time.
    constexpr unsigned long kBetweenClicksMs = 40;
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XTestFakeButtonEvent(display, 1, True, kBetweenClicksMs);
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

}  // namespace testsupport
