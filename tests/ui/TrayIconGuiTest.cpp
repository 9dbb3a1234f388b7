// The notification-area icon. Without a notification area (a bare X server) the program runs on
// without it; with one (run with tests/run-gui --tray) a click on the icon and its popup menu
// reach the target window as menu commands.
#include "platform/ui/TrayIcon.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/artprov.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstring>

namespace {

constexpr int ID_TRAY_SHOW = 32776;
constexpr int ID_APP_EXIT = 57665;

class TrayIconTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Tray owner", wxPoint(100, 100), wxSize(300, 200));
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) { commands.push_back(event.GetId()); });
    }
    void TearDown() override
    {
        tray.Remove();
        frame->Destroy();
        testsupport::PumpFor(50);
    }

    bool CreateIcon()
    {
        return tray.Create(*frame, wxArtProvider::GetIcon(wxART_INFORMATION, wxART_OTHER, wxSize(22, 22)),
                           L"Padwright", {{ID_TRAY_SHOW, L"Show"}, {ID_APP_EXIT, L"Exit"}}, ID_TRAY_SHOW);
    }

    wxFrame* frame = nullptr;
    platform::TrayIcon tray;
    std::vector<int> commands;
};

TEST_F(TrayIconTest, WithoutANotificationAreaTheProgramRunsOn)
{
    if (platform::TrayIcon::IsAvailable())
        GTEST_SKIP() << "a notification area is running";
    EXPECT_FALSE(CreateIcon());
    EXPECT_FALSE(tray.IsShown());
    // A balloon with no notification service neither blocks nor opens an error window.
    tray.ShowBalloon(L"Padwright", L"Minimized to Windows Tray", 10);
    testsupport::PumpFor(100);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
}

TEST_F(TrayIconTest, HidingToTheTrayAndComingBack)
{
    frame->Show();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->IsShownOnScreen(); }));
    platform::TrayIcon::HideToTray(*frame);
    EXPECT_FALSE(frame->IsShown());

    platform::TrayIcon::RestoreFromTray(*frame);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return frame->IsShownOnScreen() && frame->IsActive(); }));

    frame->Iconize();
    testsupport::PumpFor(200);
    platform::TrayIcon::RestoreFromTray(*frame);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !frame->IsIconized() && frame->IsActive(); }));
}

// The icon's own window in this process: GTK embeds it in the notification area.
wxRect IconScreenRect()
{
    wxRect found;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        if (std::strcmp(G_OBJECT_TYPE_NAME(widget), "GtkTrayIcon") != 0 || !gtk_widget_get_mapped(widget))
            continue;
        int x = 0;
        int y = 0;
        gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
        found = wxRect(x, y, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
    }
    g_list_free(windows);
    return found;
}

TEST_F(TrayIconTest, ClickAndMenuReachTheTarget)
{
    if (!platform::TrayIcon::IsAvailable())
        GTEST_SKIP() << "no notification area: run with tests/run-gui --tray";
    ASSERT_TRUE(CreateIcon());
    EXPECT_TRUE(tray.IsShown());
    // The notification area gives the icon its place and size a moment after it appears.
    ASSERT_TRUE(testsupport::PumpUntil([] { return IconScreenRect().width > 4; }));
    const wxRect icon = IconScreenRect();

    wxUIActionSimulator sim;
    sim.MouseMove(icon.x + icon.width / 2, icon.y + icon.height / 2);
    testsupport::PumpFor(100);
    sim.MouseClick();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<int> {ID_TRAY_SHOW}) << "a click means the default item";

    commands.clear();
    // The popup menu runs a loop of its own until it closes, so a timer inside that loop types.
    wxTimer typing;
    typing.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        wxUIActionSimulator keyboard;
        keyboard.Char(WXK_DOWN);
        keyboard.Char(WXK_DOWN);
        keyboard.Char(WXK_RETURN);
    });
    typing.StartOnce(400);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<int> {ID_APP_EXIT});
}

}  // namespace
