#include "ui/nest/NestedMenus.h"

#include "ui/nest/WindowNest.h"

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/menu.h>

namespace {

// The toolkit layer's own rule: while a dialog runs modally, only the menus of dialogs work.
bool ToolkitIgnores(const wxMenu& menu)
{
    if (!WindowNest::IsDialogRunningModally())
        return false;
    wxWindow* window = menu.GetWindow();
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    // dynamic_cast, not wxDynamicCast: that one casts down before it checks the class.
    return top && !dynamic_cast<wxDialog*>(top);
}

extern "C" {

// A shortcut key: the toolkit layer answers first; where it refused, the key works all the same,
// and the item's own enabled state decides as it does for a choice with the pointer.
gboolean OnCanActivateAccel(GtkWidget*, guint, gpointer data)
{
    wxMenu* menu = static_cast<wxMenuItem*>(data)->GetMenu();
    if (!menu || !ToolkitIgnores(*menu))
        return FALSE;
    menu->UpdateUI();
    return TRUE;
}

void OnActivate(GtkWidget* widget, gpointer data)
{
    auto* item = static_cast<wxMenuItem*>(data);
    wxMenu* menu = item->GetMenu();
    if (!menu || !ToolkitIgnores(*menu) || !item->IsEnabled())
        return;
    int checked = -1;
    if (item->IsCheckable()) {
        checked = gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(widget)) ? 1 : 0;
        // The toolkit activates a check item also when the program sets its mark (an update of
        // the menu's state, as before a shortcut key): the toolkit layer has then recorded the
        // new state already. Only a choice by the user changes it here, and only that is sent.
        if ((checked != 0) == item->wxMenuItemBase::IsChecked())
            return;
        // The base's Check only records the state: the toolkit's would choose the item again.
        item->wxMenuItemBase::Check(checked != 0);
    }
    menu->SendEvent(item->GetId(), checked);
}

}  // extern "C"

}  // namespace

void ConnectNestedMenu(wxMenu& menu)
{
    for (wxMenuItemList::compatibility_iterator node = menu.GetMenuItems().GetFirst(); node; node = node->GetNext()) {
        wxMenuItem* item = node->GetData();
        if (item->IsSeparator())
            continue;
        if (item->IsSubMenu())
            ConnectNestedMenu(*item->GetSubMenu());
        else
            ConnectNestedMenuItem(*item);
    }
}

void ConnectNestedMenuItem(wxMenuItem& item)
{
    GtkWidget* widget = item.GetMenuItem();
    if (!widget)
        return;
    g_signal_connect(widget, "activate", G_CALLBACK(OnActivate), &item);
    g_signal_connect(widget, "can-activate-accel", G_CALLBACK(OnCanActivateAccel), &item);
}

void ConnectNestedMenuBar(wxMenuBar& menuBar)
{
    for (size_t index = 0; index < menuBar.GetMenuCount(); ++index)
        ConnectNestedMenu(*menuBar.GetMenu(index));
}
