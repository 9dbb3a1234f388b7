// The main window with a notification area (tests/run-gui --tray): hiding into it, the icon's
// menu, the start-up hide, and the end of the program while windows are open over the main window.
#include "tests/ui/main/MainWindowFixture.h"

#include "platform/ui/TrayIcon.h"
#include "tests/fakes/ArchiveBytes.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/TrayIconOnScreen.h"
#include "ui/controls/GridListBox.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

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

// Exit from the icon's menu, or the session's end (a close that cannot be refused), while a window
// is open over the main window: that window stays until the user closes it, and then the
// program's loop ends as Exit ends it.
TEST_F(MainWindowTrayTest, AnEndWithAWindowOpenEndsTheProgramOnceTheWindowHasClosed)
{
    struct Window {
        const char* name;
        std::function<void()> open;  // run inside the program's loop
    };
    const Window windows[] = {
        {"the About box", [this] { PickFromPopupMenu(window->ClientToScreen(wxPoint(200, 400)), 1); }},
        {"the macro editor", [this] { Click(IDC_EDIT); }},
    };
    struct End {
        const char* name;
        std::function<void()> request;
    };
    const End ends[] = {
        {"Exit", [this] { PickFromIconMenu(2); }},
        {"the session's end", [this] { window->Close(true); }},
    };
    for (const Window& above : windows) {
        for (const End& end : ends) {
            SCOPED_TRACE(std::string(end.name) + " over " + above.name);
            WriteFile(SettingsFile(), ArchiveBytes().Int(1).Text(L"Pads#000100020003").Text(L"Pads").Int(0).Int(0)
                                          .Text(L"Pads").Int(-1).Int(1)
                                          .Text(L"Mine").Int(36).Int(30).Text(L"Note: 36").Int(0)
                                          .Int(254).Int(0).Int(0).Int(3).Int(0).Int(0)
                                          .Int(0).Int(0).bytes);
            Start();
            ASSERT_TRUE(WaitUntilShown());
            ASSERT_TRUE(IconPlaced());
            auto* list = dynamic_cast<CGridListBox*>(Find(IDC_MACRO_LIST));
            ASSERT_TRUE(testsupport::ClickAt(sim, list, wxPoint(60, list->rowHeight / 2)));
            ASSERT_TRUE(testsupport::PumpUntil([&] { return list->GetSelection() == 0; }));

            bool stayed = false;
            testsupport::ModalDriver driver([&](wxDialog& dialog) {
                end.request();
                ASSERT_TRUE(testsupport::PumpUntil([&] { return Ended(); }));
                stayed = dialog.IsModal() && testsupport::IsReadyForInput(dialog) && window->IsShown();
                sim.Char(WXK_ESCAPE);
            });
            // The program's loop ends as soon as the window above has closed. Had the end been
            // lost, the loop would run on: the guard ends it a generous while after the window
            // closed.
            std::optional<std::chrono::steady_clock::time_point> closedAt;
            wxTimer guard;
            guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                if (testsupport::FindModalDialog())
                    return;
                const auto now = std::chrono::steady_clock::now();
                if (!closedAt)
                    closedAt = now;
                if (now - *closedAt < std::chrono::milliseconds(testsupport::TimeBound(20000)))
                    return;
                guard.Stop();
                ADD_FAILURE() << "the program still runs after the window above the main window closed";
                wxEventLoopBase::GetActive()->Exit(-1);
            });
            wxTheApp->CallAfter([&] {
                above.open();
                guard.Start(100);
            });
            EXPECT_EQ(window->RunLoop(), IDCANCEL);
            EXPECT_TRUE(driver.Done());
            EXPECT_TRUE(stayed) << "the window above did not stay until it was closed";
            EndWindow();
            ASSERT_TRUE(testsupport::PumpUntil([&] { return !wxTopLevelWindows.Find(window); }));
            window = nullptr;
            destroyed = false;
            dlg.reset();
        }
    }
}
