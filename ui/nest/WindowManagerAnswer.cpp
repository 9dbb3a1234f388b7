#include "ui/nest/WindowManagerAnswer.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace {

struct Probe {
    GdkWindow* window;
    void (*then)();
};

gboolean DestroyProbe(gpointer data)
{
    auto* probe = static_cast<Probe*>(data);
    gdk_window_destroy(probe->window);
    delete probe;
    return G_SOURCE_REMOVE;
}

GdkFilterReturn OnProbeEvent(GdkXEvent* xevent, GdkEvent*, gpointer data)
{
    const auto* event = static_cast<const XEvent*>(xevent);
    auto* probe = static_cast<Probe*>(data);
    if (event->type != PropertyNotify ||
        event->xproperty.atom != gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(probe->window),
                                                                         "_NET_FRAME_EXTENTS"))
        return GDK_FILTER_CONTINUE;
    gdk_window_remove_filter(probe->window, OnProbeEvent, probe);
    // Not from inside the window's own filter.
    g_idle_add(DestroyProbe, probe);
    probe->then();
    return GDK_FILTER_REMOVE;
}

}  // namespace

namespace WindowManagerAnswer {

bool AfterEarlierRequests(void (*then)())
{
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen || !GDK_IS_X11_SCREEN(screen) ||
        !gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS")))
        return false;
    GdkWindowAttr attributes {};
    attributes.window_type = GDK_WINDOW_TOPLEVEL;
    attributes.wclass = GDK_INPUT_ONLY;
    attributes.width = 1;
    attributes.height = 1;
    attributes.event_mask = GDK_PROPERTY_CHANGE_MASK;
    auto* probe = new Probe {gdk_window_new(nullptr, &attributes, 0), then};
    gdk_window_add_filter(probe->window, OnProbeEvent, probe);

    GdkDisplay* display = gdk_screen_get_display(screen);
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    XEvent request {};
    request.xclient.type = ClientMessage;
    request.xclient.window = GDK_WINDOW_XID(probe->window);
    request.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(display, "_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(xdisplay, GDK_WINDOW_XID(gdk_screen_get_root_window(screen)), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(xdisplay);
    return true;
}

}  // namespace WindowManagerAnswer
