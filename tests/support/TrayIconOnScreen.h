// Where this process's notification-area icon is on the screen: GTK embeds the icon's own
// window in the notification area. Empty while the icon is not there.
#pragma once

#include <gtk/gtk.h>
#include <wx/gdicmn.h>

#include <cstring>

namespace testsupport {

inline wxRect TrayIconScreenRect()
{
    wxRect found;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        if (std::strcmp(G_OBJECT_TYPE_NAME(widget), "GtkTrayIcon") != 0 || !gtk_widget_get_mapped(widget))
            continue;
        int x = 0;
        int y = 0;
        gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
        found = wxRect(x, y, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
    }
    g_list_free(windows);
    return found;
}

}  // namespace testsupport
