// What a window's close box does, without a key or the pointer: the window manager is asked to
// close the window (as pagers and task bars ask it) and sends the window its delete request, so
// the window manager's key grabs cannot race the test.
#pragma once

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/window.h>

namespace testsupport {

// Any program's window, as the X server names it.
inline void CloseFromTheWindowManager(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // the request comes from a pager, not the program
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

inline void CloseFromTheWindowManager(wxWindow* window)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
    CloseFromTheWindowManager(GDK_WINDOW_XDISPLAY(gdkWindow), GDK_WINDOW_XID(gdkWindow));
}

}  // namespace testsupport
