#include "platform/ui/TrayIcon.h"

#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notifmsg.h>
#include <wx/taskbar.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace platform {

class TrayIcon::Icon : public wxTaskBarIcon {
public:
    Icon(wxWindow& target, std::vector<TrayMenuItem> menu, int defaultItem, std::function<void(wxMenu&)> prepareMenu)
        : m_target(&target), m_menu(std::move(menu)), m_defaultItem(defaultItem), m_prepareMenu(std::move(prepareMenu))
    {
        // A click on the icon: GTK reports a single click as a double-click when nothing takes
        // the button-down, so this covers both.
        Bind(wxEVT_TASKBAR_LEFT_DCLICK, [this](wxTaskBarIconEvent&) { Forward(m_defaultItem); });
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            const size_t index = static_cast<size_t>(event.GetId() - FirstItemId);
            if (index < m_menu.size())
                Forward(m_menu[index].id);
        });
    }

protected:
    // wx menus take ids below 0x7FFF only, and the program's commands lie above that; the popup's
    // items get ids of their own that map back to the commands.
    static constexpr int FirstItemId = 1;

    wxMenu* CreatePopupMenu() override
    {
        auto* menu = new wxMenu;
        for (size_t index = 0; index < m_menu.size(); ++index)
            menu->Append(FirstItemId + static_cast<int>(index), m_menu[index].text);
        if (m_prepareMenu)
            m_prepareMenu(*menu);
        return menu;
    }

private:
    // Queued, not processed at once: the popup menu is still closing when its command arrives.
    void Forward(int id)
    {
        if (m_target)
            wxQueueEvent(m_target.get(), new wxCommandEvent(wxEVT_MENU, id));
    }

    wxWeakRef<wxWindow> m_target;
    std::vector<TrayMenuItem> m_menu;
    int m_defaultItem;
    std::function<void(wxMenu&)> m_prepareMenu;
};

TrayIcon::TrayIcon() = default;

TrayIcon::~TrayIcon()
{
    Remove();
}

bool TrayIcon::IsAvailable()
{
    return wxTaskBarIcon::IsAvailable();
}

bool TrayIcon::Create(wxWindow& target, const wxIcon& icon, const std::wstring& tooltip,
                      std::vector<TrayMenuItem> menu, int defaultItem, std::function<void(wxMenu&)> prepareMenu)
{
    Remove();
    if (!IsAvailable())
        return false;
    m_icon = new Icon(target, std::move(menu), defaultItem, std::move(prepareMenu));
    if (!m_icon->SetIcon(icon, tooltip)) {
        Remove();
        return false;
    }
    return true;
}

bool TrayIcon::IsShown() const
{
    return m_icon && m_icon->IsIconInstalled();
}

void TrayIcon::ShowBalloon(const std::wstring& title, const std::wstring& text, int seconds)
{
    // Without a notification service the toolkit reports its failure as an error dialog; a
    // balloon that cannot be shown is not worth one.
    wxLogNull quiet;
    m_balloon = std::make_unique<wxNotificationMessage>(title, text, nullptr, wxICON_INFORMATION);
    m_balloon->Show(seconds);
}

void TrayIcon::Remove()
{
    if (!m_icon)
        return;
    m_icon->RemoveIcon();
    m_icon->Destroy();
    m_icon = nullptr;
}

void TrayIcon::HideToTray(wxTopLevelWindow& window)
{
    window.Hide();
}

}  // namespace platform
