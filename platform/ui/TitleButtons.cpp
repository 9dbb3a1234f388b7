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

}  // namespace

void SetTitleButtons(wxTopLevelWindow& window, TitleButtons buttons)
{
    GtkWidget* widget = window.GetHandle();
    // Window managers that keep the minimise button of dialogs and utility windows whatever the
    // hints say (openbox does) give a toolbar window neither minimise nor maximise.
    gtk_window_set_type_hint(GTK_WINDOW(widget), GDK_WINDOW_TYPE_HINT_TOOLBAR);
    gpointer data = GINT_TO_POINTER(static_cast<int>(buttons));
    // The window manager reads the hints when it maps the window: they are set on the GDK window
    // as soon as it exists, and again whenever it is made anew.
    if (gtk_widget_get_realized(widget))
        SetFunctions(widget, data);
    g_signal_connect_after(widget, "realize", G_CALLBACK(SetFunctions), data);
}

}  // namespace platform
