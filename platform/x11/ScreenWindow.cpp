#include "platform/x11/ScreenWindow.h"

#include <X11/Xlib.h>

namespace platform {

unsigned long ScreenWindowOf(Display* display, unsigned long window)
{
    const Window screenRoot = DefaultRootWindow(display);
    Window current = window;
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, current, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == screenRoot || parent == 0)
            return current;
        current = parent;
    }
}

}  // namespace platform
