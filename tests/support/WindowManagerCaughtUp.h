// Waits until the window manager has handled what was asked of it before: it handles requests in
// the order they come, and answers a request for the frame extents of a window not yet shown
// (which every window manager of the standard must answer) by setting them on the window. Once
// they are there, whatever the window manager did about the earlier requests has reached the
// program too. False when no answer came within the wait.
#pragma once

#include "tests/support/WxTestMain.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace testsupport {

inline bool WindowManagerCaughtUp()
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const Window root = DefaultRootWindow(display);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = probe;
    event.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    event.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    const bool answered = PumpUntil([&] {
        int count = 0;
        Atom* properties = XListProperties(display, probe, &count);
        bool found = false;
        for (int index = 0; index < count; ++index)
            found = found || properties[index] == extents;
        if (properties)
            XFree(properties);
        return found;
    });
    XDestroyWindow(display, probe);
    XFlush(display);
    // The events the window manager's earlier work sent came before the answer: the toolkit
    // handles them before it reports nothing pending.
    return answered && PumpUntil([] { return !gdk_events_pending(); });
}

}  // namespace testsupport
