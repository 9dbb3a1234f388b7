// The properties of a window of the program as the window manager and the program set them: its
// 32-bit items and the names of the atoms it lists (the window's type, the actions the window
// manager offers on it).
#pragma once

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <set>
#include <string>
#include <vector>

namespace testsupport {

// The 32-bit items of a property of the window (atoms, cardinals, the Motif hints' fields);
// none where it has no such property.
inline std::vector<unsigned long> PropertyItems(wxTopLevelWindow& window, const char* property)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(window.GetHandle());
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, GDK_WINDOW_XID(gdkWindow), XInternAtom(display, property, False), 0, 64, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) != Success || !data)
        return {};
    // Xlib hands 32-bit items over as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    std::vector<unsigned long> values(items, items + (format == 32 ? count : 0));
    XFree(data);
    return values;
}

// The names of the atoms a property of the window lists, without the prefix they share.
inline std::set<std::string> AtomNames(wxTopLevelWindow& window, const char* property, const std::string& prefix)
{
    Display* display = GDK_WINDOW_XDISPLAY(gtk_widget_get_window(window.GetHandle()));
    std::set<std::string> names;
    for (const unsigned long atom : PropertyItems(window, property)) {
        char* name = XGetAtomName(display, atom);
        names.insert(std::string(name).substr(std::string(name).starts_with(prefix) ? prefix.size() : 0));
        XFree(name);
    }
    return names;
}

// The actions the window manager offers on the window's title bar ("CLOSE", "MINIMIZE", ...).
inline std::set<std::string> AllowedActions(wxTopLevelWindow& window)
{
    return AtomNames(window, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_");
}

}  // namespace testsupport
