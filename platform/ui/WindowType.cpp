#include "platform/ui/WindowType.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace platform {

void MarkAsStandAlone(wxTopLevelWindow& window)
{
    gtk_window_set_type_hint(GTK_WINDOW(window.GetHandle()), GDK_WINDOW_TYPE_HINT_NORMAL);
}

}  // namespace platform
