// The notification-area icon. Without a notification area (a bare X server) the program runs on
// without it; with one (run with tests/run-gui --tray) a click on the icon and its popup menu
// reach the target window as menu commands.
#include "platform/ui/TrayIcon.h"
#include "platform/ui/UserActivation.h"
#include "tests/support/WxTestMain.h"
#include "tests/support/TrayIconOnScreen.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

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
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !wxTopLevelWindows.Find(frame); }));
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
    tray.ShowBalloon(L"Padwright", L"Minimized to the notification area", 10);
    // Anything the balloon queued has run once a call queued after it has.
    bool queuedAfterRan = false;
    wxTheApp->CallAfter([&] { queuedAfterRan = true; });
    ASSERT_TRUE(testsupport::PumpUntil([&] { return queuedAfterRan; }));
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
}

TEST_F(TrayIconTest, HidingToTheTrayAndComingBack)
{
    frame->Show();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->IsShownOnScreen(); }));
    platform::TrayIcon::HideToTray(*frame);
    EXPECT_FALSE(frame->IsShown());

    platform::ActivateForUser(*frame, 0);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return frame->IsShownOnScreen() && frame->IsActive(); }));

    frame->Iconize();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->IsIconized(); }));
    platform::ActivateForUser(*frame, 0);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !frame->IsIconized() && frame->IsActive(); }));
}

TEST_F(TrayIconTest, ClickAndMenuReachTheTarget)
{
    if (!platform::TrayIcon::IsAvailable())
        GTEST_SKIP() << "no notification area: run with tests/run-gui --tray";
    ASSERT_TRUE(CreateIcon());
    EXPECT_TRUE(tray.IsShown());
    // The notification area gives the icon its place and size a moment after it appears.
    ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::TrayIconScreenRect().width > 4; }));
    const wxRect icon = testsupport::TrayIconScreenRect();

    wxUIActionSimulator sim;
    const wxPoint centre(icon.x + icon.width / 2, icon.y + icon.height / 2);
    sim.MouseMove(centre);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return wxGetMousePosition() == centre; }));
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
