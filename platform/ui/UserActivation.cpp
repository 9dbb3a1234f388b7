#include "platform/ui/UserActivation.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace platform {

void ActivateForUser(wxTopLevelWindow& window, std::uint32_t userTime)
{
    GtkWidget* widget = window.GetHandle();
    gtk_widget_realize(widget);
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    guint32 time = userTime;
    if (gdkWindow && GDK_IS_X11_WINDOW(gdkWindow)) {
        // The server's time now: later than any input the active window had.
        if (time == 0)
            time = gdk_x11_get_server_time(gdkWindow);
        // A window mapped anew is given the focus by the time of its last input.
        gdk_x11_window_set_user_time(gdkWindow, time);
    }
    if (!window.IsShown())
        window.Show();
    if (window.IsIconized())
        window.Iconize(false);
    gtk_window_present_with_time(GTK_WINDOW(widget), time);
}

}  // namespace platform
