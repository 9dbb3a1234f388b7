// The tool tip the screen shows now, read from the toolkit's tool-tip window: what a person
// reads when the pointer rests on a control.
#pragma once

#include <gtk/gtk.h>
#include <wx/string.h>

#include <cstring>

namespace testsupport {

namespace tooltip {

inline void CollectText(GtkWidget* widget, gpointer text)
{
    if (GTK_IS_LABEL(widget) && gtk_widget_get_visible(widget))
        *static_cast<wxString*>(text) += wxString::FromUTF8(gtk_label_get_text(GTK_LABEL(widget)));
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), CollectText, text);
}

}  // namespace tooltip

// The text of the tool tip on the screen; empty while none shows.
inline wxString ShownToolTip()
{
    wxString text;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        if (gtk_widget_get_mapped(window) &&
            std::strcmp(gtk_widget_class_get_css_name(GTK_WIDGET_GET_CLASS(window)), "tooltip") == 0)
            tooltip::CollectText(window, &text);
    }
    g_list_free(windows);
    return text;
}

}  // namespace testsupport
