#include "platform/ui/DefaultWindowIcons.h"

#include <gtk/gtk.h>
#include <wx/iconbndl.h>

namespace platform {

void SetDefaultWindowIcons(const wxIconBundle& icons)
{
    GList* pixbufs = nullptr;
    for (size_t index = 0; index < icons.GetIconCount(); ++index) {
        if (GdkPixbuf* pixbuf = icons.GetIconByIndex(index).GetPixbuf())
            pixbufs = g_list_append(pixbufs, pixbuf);
    }
    // The toolkit takes its own references to the pictures.
    gtk_window_set_default_icon_list(pixbufs);
    g_list_free(pixbufs);
}

}  // namespace platform
