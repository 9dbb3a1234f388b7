// The main window with a notification area (tests/run-gui --tray): hiding into it, the icon's
// menu, and the start-up hide.
#include "tests/ui/main/MainWindowFixture.h"

#include "platform/ui/TrayIcon.h"
#include "tests/fakes/ArchiveBytes.h"
#include "tests/support/TrayIconOnScreen.h"

namespace {

// The notification area gives the icon its place and size a moment after it appears.
bool IconPlaced()
{
    return testsupport::PumpUntil([] { return testsupport::TrayIconScreenRect().width > 4; });
}

class MainWindowTrayTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        if (!platform::TrayIcon::IsAvailable())
            GTEST_SKIP() << "no notification area: run with tests/run-gui --tray";
    }

    // Opens the icon's menu and picks its item by position (1 "Show", 2 "Exit").
    void PickFromIconMenu(int item)
    {
        ASSERT_TRUE(IconPlaced());
        const wxRect icon = testsupport::TrayIconScreenRect();
        PickFromPopupMenu(wxPoint(icon.x + icon.width / 2, icon.y + icon.height / 2), item);
    }
};

}  // namespace

TEST_F(MainWindowTrayTest, CloseBoxHidesToTheTrayAndShowBringsItBack)
{
    Start();
    ASSERT_TRUE(WaitUntilShown());
    CloseFromTheWindowManager();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !window->IsShown(); }));
    EXPECT_FALSE(Ended());

    PickFromIconMenu(1);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return window->IsShownOnScreen() && window->IsActive(); }));
    EXPECT_FALSE(Ended());
}

TEST_F(MainWindowTrayTest, ExitFromTheIconMenuEndsWithoutSaving)
{
    const std::vector<std::uint8_t> file = ArchiveBytes().Int(1).Text(L"Pads#000100020003").Text(L"Pads")
                                               .Int(0).Int(0).Text(L"Pads").Int(-1).Int(0).Int(0).Int(0).bytes;
    WriteFile(SettingsFile(), file);
    Start();
    ASSERT_TRUE(WaitUntilShown());
    dlg->m_MacroSet.devices.clear();  // a change that a save would write

    PickFromIconMenu(2);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Ended(); }));
    EXPECT_EQ(window->GetEndResult(), IDCANCEL);
    EXPECT_EQ(ReadFile(SettingsFile()), file);
    EndWindow();
}

TEST_F(MainWindowTrayTest, StartHiddenKeepsTheWindowInTheTray)
{
    profile.WriteProfileInt(L"Settings", L"StartHidden", 1);
    Start();
    ASSERT_TRUE(IconPlaced());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !dlg->m_bHideAtStart; }));  // the start-up hide has run
    EXPECT_FALSE(window->IsShown());

    // A click on the icon is its default item, Show.
    const wxRect icon = testsupport::TrayIconScreenRect();
    const wxPoint onIcon(icon.x + icon.width / 2, icon.y + icon.height / 2);
    sim.MouseMove(onIcon);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return wxGetMousePosition() == onIcon; }));
    sim.MouseClick();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return window->IsShownOnScreen(); }));
}
