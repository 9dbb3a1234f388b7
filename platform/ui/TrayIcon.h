// The program's icon in the notification area, with its popup menu and balloons. Menu commands,
// and a click on the icon (which means the default item), reach the target window as menu
// events with the item's id. Where the desktop has no notification area the icon is simply not
// there and the program runs on without it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxIcon;
class wxMenu;
class wxNotificationMessage;
class wxTopLevelWindow;
class wxWindow;

namespace platform {

struct TrayMenuItem {
    int id;
    std::wstring text;
};

class TrayIcon {
public:
    TrayIcon();
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Whether the desktop offers a notification area right now.
    static bool IsAvailable();

    // Puts the icon up. True when it shows; false when there is no notification area, in which
    // case the object stays usable and balloons still appear as desktop notifications.
    // `prepareMenu` is given the popup menu each time before it shows.
    bool Create(wxWindow& target, const wxIcon& icon, const std::wstring& tooltip, std::vector<TrayMenuItem> menu,
                int defaultItem, std::function<void(wxMenu&)> prepareMenu = {});
    bool IsShown() const;

    // A balloon with the information icon, shown for the given time.
    void ShowBalloon(const std::wstring& title, const std::wstring& text, int seconds);

    // Takes the icon down; the destructor does the same.
    void Remove();

    // Hides a window to the notification area; ActivateForUser (UserActivation.h) brings it back.
    static void HideToTray(wxTopLevelWindow& window);

private:
    class Icon;
    Icon* m_icon = nullptr;  // a wx object: it ends through Destroy(), not delete
    std::unique_ptr<wxNotificationMessage> m_balloon;
};

}  // namespace platform
