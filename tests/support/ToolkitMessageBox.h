// The toolkit's own message boxes, which the program's window list does not hold while they run.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace testsupport {

// The message box with the text, while it is shown; null when none is.
inline GtkWidget* FindMessageBox(const char* text)
{
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* entry = windows; entry && !found; entry = entry->next) {
        auto* widget = static_cast<GtkWidget*>(entry->data);
        if (!GTK_IS_MESSAGE_DIALOG(widget) || !gtk_widget_get_mapped(widget))
            continue;
        gchar* message = nullptr;
        g_object_get(widget, "text", &message, nullptr);
        if (message && std::string(message) == text)
            found = widget;
        g_free(message);
    }
    g_list_free(windows);
    return found;
}

}  // namespace testsupport
