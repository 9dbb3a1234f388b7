// Waits until the window manager has handled what was asked of it before: it handles requests in
// the order they come, and answers a request for the frame extents of a window not yet shown
// (which every window manager that announces it must answer) by setting them on the window. One
// that does not announce it (kwin_x11) answers instead, as the owner of the window manager's
// selection (WM_S0), a request to convert it, by setting a property on the requesting window
// (openbox, xfwm4 and icewm answer no such request). Once the answer is there, whatever the
// window manager did about the earlier requests has reached the program too. False when no
// answer came within the wait.
#pragma once

#include "tests/support/WxTestMain.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <string>

namespace testsupport {

inline bool WindowManagerAnnounces(Display* display, const char* hint)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom wanted = XInternAtom(display, hint, False);
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTED", False), 0,
                           4096, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long index = 0; index < count && !found; ++index)
            found = atoms[index] == wanted;
    }
    if (data)
        XFree(data);
    return found;
}

inline bool WindowManagerCaughtUp()
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const Window root = DefaultRootWindow(display);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    Atom answer = 0;
    if (WindowManagerAnnounces(display, "_NET_REQUEST_FRAME_EXTENTS")) {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = probe;
        event.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
        event.xclient.format = 32;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        answer = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    } else {
        const std::string selection = "WM_S" + std::to_string(DefaultScreen(display));
        answer = XInternAtom(display, "PADWRIGHT_WINDOW_MANAGER_ANSWER", False);
        XConvertSelection(display, XInternAtom(display, selection.c_str(), False),
                          XInternAtom(display, "TARGETS", False), answer, probe, CurrentTime);
    }
    XFlush(display);
    const bool answered = PumpUntil([&] {
        int count = 0;
        Atom* properties = XListProperties(display, probe, &count);
        bool found = false;
        for (int index = 0; index < count; ++index)
            found = found || properties[index] == answer;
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
