#pragma once

#include "platform/x11/ScreenWindow.h"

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
    XWindowAttributes client {};
    if (!XGetWindowAttributes(display, GDK_WINDOW_XID(gdkWindow), &client))
        return false;
    const Window frame = platform::ScreenWindowOf(display, GDK_WINDOW_XID(gdkWindow));
    XWindowAttributes shown {};
    return frame && XGetWindowAttributes(display, frame, &shown) && shown.map_state == IsViewable &&
           shown.width >= client.width && shown.height >= client.height;
}

}  // namespace testsupport
