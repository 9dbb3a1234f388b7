#pragma once

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <wx/toplevel.h>

namespace testsupport {

// Whether the window manager's frame around the window is on the screen at its whole size: it
// can still be on its way back while the toolkit counts the window shown (openbox draws a window
// restored from the task bar growing up from a small strip).
inline bool FrameShownWhole(wxTopLevelWindow& window)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(window.GetHandle());
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    Window frame = GDK_WINDOW_XID(gdkWindow);
    XWindowAttributes client {};
    if (!XGetWindowAttributes(display, frame, &client))
        return false;
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, frame, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (parent == root)
            break;
        frame = parent;
    }
    XWindowAttributes shown {};
    return XGetWindowAttributes(display, frame, &shown) && shown.map_state == IsViewable &&
           shown.width >= client.width && shown.height >= client.height;
}

}  // namespace testsupport
