#include "platform/ui/TitleButtons.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace platform {

namespace {

void SetFunctions(GtkWidget* widget, gpointer buttons)
{
    const auto wanted = static_cast<TitleButtons>(GPOINTER_TO_INT(buttons));
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window)
        return;
    gdk_window_set_decorations(window, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE));
    gdk_window_set_functions(window, static_cast<GdkWMFunction>(GDK_FUNC_MOVE |
                                                                (wanted == TitleButtons::Close ? GDK_FUNC_CLOSE : 0)));
}

// Where the window manager minimises the window all the same: one without an owner has no entry
// in the task bar either, and minimised it would be out of reach while it works on.
gboolean UndoMinimise(GtkWidget* widget, GdkEventWindowState* event, gpointer)
{
    const bool minimised = (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) &&
                           (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED);
    if (minimised && !gtk_window_get_transient_for(GTK_WINDOW(widget)))
        gtk_window_deiconify(GTK_WINDOW(widget));
    return FALSE;
}

}  // namespace

void SetTitleButtons(wxTopLevelWindow& window, TitleButtons buttons)
{
    GtkWidget* widget = window.GetHandle();
    gpointer data = GINT_TO_POINTER(static_cast<int>(buttons));
    // The window manager reads the hints when it maps the window: they are set on the GDK window
    // as soon as it exists, and again whenever it is made anew.
    if (gtk_widget_get_realized(widget))
        SetFunctions(widget, data);
    g_signal_connect_after(widget, "realize", G_CALLBACK(SetFunctions), data);
    g_signal_connect(widget, "window-state-event", G_CALLBACK(UndoMinimise), nullptr);
}

}  // namespace platform
