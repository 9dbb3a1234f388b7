// The main window comes to the front of another program's window, active, whatever the window
// manager's focus-stealing prevention makes of the program's requests (tests/run-gui --tray):
// through the notification area's icon, a Show Interface pad or a later start, out of the tray as
// from behind the other window; with a window open over the main window, the top of that nest
// comes. A window of the program that the user minimised alone (some window managers give the
// MIDI monitor a minimise button) comes back with the main window from the icon.
#include "tests/ui/main/MainWindowFixture.h"

#include "core/engine/WindowMessages.h"
#include "platform/ui/TrayIcon.h"
#include "tests/fakes/DispatchRecordingDlg.h"
#include "tests/support/TrayIconOnScreen.h"
#include "tests/support/WindowProperties.h"
#include "tests/support/WindowsInFront.h"
#include "ui/dialogs/MonitorDlg.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <functional>
#include <set>
#include <string>

extern char** environ;

namespace {

constexpr const char* kOtherTitle = "Another program";
constexpr int kShowInterfaceNote = 36;

Window XWindowOf(wxTopLevelWindow& window)
{
    return GDK_WINDOW_XID(gtk_widget_get_window(window.GetHandle()));
}

class BringToFrontTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        if (!platform::TrayIcon::IsAvailable())
            GTEST_SKIP() << "no notification area: run with tests/run-gui --tray";
        display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        const platform::MidiPortInfo info {"Pad Controller", 0x0036, 0x1235, 0x0100};
        input = midi.Plug(platform::MidiDirection::Input, info);
        Start<DispatchRecordingDlg>();
        ASSERT_TRUE(WaitUntilShown());
        CMacroDevice* device = dlg->m_MacroSet.AddOrUpdateDevice(L"Pad Controller#003612350100", L"Pad Controller", -1);
        CMacro& macro = *device->AddMacro();
        macro.trigger = kShowInterfaceNote;
        macro.name = L"Show Interface";
        macro.AddCommand()->kind = CMD_SHOW_INTERFACE;
        dlg->EnumerateMidiDevices(1);
        ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::TrayIconScreenRect().width > 4; }));
    }
    void TearDown() override
    {
        if (m_otherPid > 0) {
            ::kill(m_otherPid, SIGTERM);
            ::waitpid(m_otherPid, nullptr, 0);
        }
        MainWindowTest::TearDown();
    }

    // Another program, over the whole work area: a terminal.
    void StartOtherProgram()
    {
        char title[] = "-title";
        char maximised[] = "-maximized";
        char program[] = "xterm";
        std::string name = kOtherTitle;
        char* argv[] = {program, title, name.data(), maximised, nullptr};
        ASSERT_EQ(::posix_spawnp(&m_otherPid, program, nullptr, nullptr, argv, environ), 0);
        ASSERT_TRUE(testsupport::PumpUntil([&] {
            other = testsupport::ManagedWindow(display, kOtherTitle);
            return other && testsupport::IsOnScreen(display, other);
        })) << "the other program's window did not show";
    }

    // The user clicks into the other program's window beside the window of ours, and so makes it
    // the active one, with its last input later than anything the program had.
    void TurnToTheOtherProgram(Window ours)
    {
        ASSERT_TRUE(testsupport::ClickBeside(sim, display, other, ours));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return testsupport::IsInFrontOf(display, other, ours); }))
            << "the other program did not come to the front" << testsupport::DescribeInFront(display, other, ours);
    }

    void ClickOnIcon()
    {
        const wxRect icon = testsupport::TrayIconScreenRect();
        const wxPoint onIcon(icon.x + icon.width / 2, icon.y + icon.height / 2);
        sim.MouseMove(onIcon);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return wxGetMousePosition() == onIcon; }));
        sim.MouseClick();
    }
    void StrikeShowInterfacePad() { FeedNoteOn(input, kShowInterfaceNote); }
    // A later start as the single-instance listener hands it on: from a launcher, with the time
    // of the user's action that launched it (the server's time now, after the click into the
    // other program), or from a terminal, without one.
    void StartAgain(bool fromLauncher)
    {
        platform::WindowMessage wakeup;
        wakeup.id = g_uWakeupMessage;
        if (fromLauncher) {
            wakeup.lParam = gdk_x11_get_server_time(gtk_widget_get_window(window->GetHandle()));
            wakeup.text = L"launcher/padwright-1_TIME" + std::to_wstring(wakeup.lParam);
        }
        dlg->PostMessage(std::move(wakeup));
    }

    struct Request {
        const char* name;
        std::function<void(BringToFrontTest&)> make;
    };
    static inline const Request kRequests[] = {
        {"the icon", [](BringToFrontTest& test) { test.ClickOnIcon(); }},
        {"a Show Interface pad", [](BringToFrontTest& test) { test.StrikeShowInterfacePad(); }},
        {"a later start from a launcher", [](BringToFrontTest& test) { test.StartAgain(true); }},
        {"a later start from a terminal", [](BringToFrontTest& test) { test.StartAgain(false); }},
    };

    Display* display = nullptr;
    Window other = 0;  // the other program's window
    platform::VirtualMidiService::PortId input = 0;

private:
    pid_t m_otherPid = -1;
};

}  // namespace

TEST_F(BringToFrontTest, TheMainWindowComesOutOfTheTrayOrFromBehindAnotherProgram)
{
    StartOtherProgram();
    const Window main = XWindowOf(*window);
    for (const bool inTray : {false, true}) {
        for (const Request& request : kRequests) {
            SCOPED_TRACE(std::string(request.name) + (inTray ? ", in the tray" : ", covered"));
            TurnToTheOtherProgram(main);
            if (inTray) {
                CloseFromTheWindowManager();
                ASSERT_TRUE(testsupport::PumpUntil([&] { return !window->IsShown(); }));
            }
            request.make(*this);
            EXPECT_TRUE(testsupport::PumpUntil([&] {
                return testsupport::IsInFrontOf(display, main, other) && window->IsActive();
            })) << "the main window is not active in front" << testsupport::DescribeInFront(display, main, other);
            if (HasFailure())
                return;
        }
    }
}

// The icon's Show is not taken while a window runs modally over the main window: the toolkit
// keeps the input for that window.
TEST_F(BringToFrontTest, APadOrALaterStartBringsTheTopOfTheNestInFront)
{
    const Window main = XWindowOf(*window);
    bool done = false;
    testsupport::ModalDriver about("About Padwright", [&](wxDialog& dialog) {
        const Window top = XWindowOf(dialog);
        StartOtherProgram();
        for (const Request& request : kRequests) {
            if (std::string_view(request.name) == "the icon")
                continue;
            SCOPED_TRACE(request.name);
            TurnToTheOtherProgram(top);
            if (HasFatalFailure())
                break;
            request.make(*this);
            EXPECT_TRUE(testsupport::PumpUntil([&] {
                return testsupport::IsInFrontOf(display, top, other) && dialog.IsActive() &&
                       testsupport::IsOnScreen(display, main) && !testsupport::IsMinimisedOnScreen(display, main);
            })) << "the top of the nest is not active in front" << testsupport::DescribeInFront(display, top, other);
        }
        done = true;
        sim.Char(WXK_ESCAPE);
    });
    PickFromPopupMenu(window->ClientToScreen(wxPoint(200, 400)), 1);
    EXPECT_TRUE(about.WaitUntilDone());
    EXPECT_TRUE(done);
}

TEST_F(BringToFrontTest, AMonitorMinimisedAloneComesBackWithTheMainWindowFromTheIcon)
{
    Click(IDC_MONITOR);
    CMonitorDlg* monitor = nullptr;
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        for (wxWindow* top : wxTopLevelWindows) {
            if (auto* shown = dynamic_cast<CMonitorDlg*>(top); shown && shown->IsShownOnScreen())
                monitor = shown;
        }
        return monitor != nullptr;
    }));
    // Minimised as the window manager's button or a task bar does it, where the manager offers it.
    std::set<std::string> actions;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !(actions = testsupport::AllowedActions(*monitor)).empty(); }));
    if (!actions.contains("MINIMIZE"))
        GTEST_SKIP() << "the window manager offers no minimise for the monitor";
    gtk_window_iconify(GTK_WINDOW(monitor->GetHandle()));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return monitor->IsIconized(); }));

    ClickOnIcon();
    const Window main = XWindowOf(*window);
    EXPECT_TRUE(testsupport::PumpUntil([&] {
        return monitor->IsShownOnScreen() && !monitor->IsIconized() && window->IsActive() &&
               !testsupport::IsMinimisedOnScreen(display, main);
    })) << "the monitor stayed minimised";
}
