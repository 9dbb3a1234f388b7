// The real program started twice on one desktop with a notification area: the second start
// wakes the first, which comes out of the tray or to the front of another program's window, and
// ends at once; once the first has ended, the next start runs normally.
#include "platform/ui/ProfileValues.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
// After the test framework: Xlib's macros (None, Bool) would rename parts of it.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "tests/support/FrameShownWhole.h"
#include "tests/support/WindowManagerClose.h"
#include "tests/support/WindowsInFront.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The program built beside this test: <build>/app/padwright.
std::filesystem::path ProgramPath()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "padwright";
}

// How long a start may take to end: generous, for busy machines.
constexpr std::chrono::seconds kExitWait(30);

// One start of the program, from a launcher that gave it the startup id, or from a terminal
// (no id); it is ended when the object goes, whatever the test did.
class Program {
public:
    explicit Program(const std::string& startupId = {})
    {
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) {
            if (!std::string_view(*variable).starts_with("DESKTOP_STARTUP_ID="))
                environment.emplace_back(*variable);
        }
        if (!startupId.empty())
            environment.push_back("DESKTOP_STARTUP_ID=" + startupId);
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        const std::string path = ProgramPath().string();
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        if (::posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            m_pid = -1;
    }
    ~Program()
    {
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGTERM);
            WaitForExit(kExitWait);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return m_pid > 0; }
    // The exit code once the process has ended within the time; nothing while it runs.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!m_status && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_status;
    }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

enum class WindowState { Missing, Hidden, Shown };

constexpr const char* kMainWindowTitle = "Padwright v2.30";
// The window GTK embeds in the notification area for the program's icon is named after it.
constexpr const char* kTrayIconTitle = "padwright";

// The state of the windows found by their title among the windows on the screen, in the window
// manager's frames and in the notification area (which may lie in the window manager's own task
// bar): shown when one of them is.
WindowState FindWindow(Display* display, const std::string& title, Window parent, int depth = 0)
{
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return WindowState::Missing;
    WindowState state = WindowState::Missing;
    for (unsigned i = 0; i < count && state != WindowState::Shown; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name && name == title) {
            XWindowAttributes attributes {};
            XGetWindowAttributes(display, children[i], &attributes);
            state = attributes.map_state == IsViewable ? WindowState::Shown : WindowState::Hidden;
        }
        if (name)
            XFree(name);
        if (state != WindowState::Shown && depth < 8)
            state = std::max(state, FindWindow(display, title, children[i], depth + 1));
    }
    if (children)
        XFree(children);
    return state;
}

WindowState MainWindowState(Display* display)
{
    return FindWindow(display, kMainWindowTitle, DefaultRootWindow(display));
}

bool WaitForWindow(Display* display, const char* title, WindowState wanted)
{
    return testsupport::PumpUntil([&] { return FindWindow(display, title, DefaultRootWindow(display)) == wanted; });
}

// The messages of the startup notification on the screen, as a desktop's launcher reads them:
// texts of up to 20 bytes each, sent to the root window, a message ending at its first 0 byte.
class StartupMessages {
public:
    explicit StartupMessages(Display* display)
        : m_display(display),
          m_begin(XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False)),
          m_more(XInternAtom(display, "_NET_STARTUP_INFO", False))
    {
        XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    }

    // Whether a message saying that the start with the id is complete has come.
    bool HasRemove(const std::string& startupId)
    {
        Read();
        return std::ranges::any_of(m_messages, [&](const std::string& message) {
            return message == "remove: ID=\"" + startupId + "\"" || message == "remove: ID=" + startupId;
        });
    }

private:
    void Read()
    {
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != ClientMessage || event.xclient.format != 8 ||
                (event.xclient.message_type != m_begin && event.xclient.message_type != m_more))
                continue;
            std::string& text = m_partial[event.xclient.window];
            if (event.xclient.message_type == m_begin)
                text.clear();
            const char* bytes = event.xclient.data.b;
            const std::size_t length = strnlen(bytes, sizeof(event.xclient.data.b));
            text.append(bytes, length);
            if (length < sizeof(event.xclient.data.b)) {
                m_messages.push_back(text);
                m_partial.erase(event.xclient.window);
            }
        }
    }

    Display* m_display;
    Atom m_begin;
    Atom m_more;
    std::map<Window, std::string> m_partial;  // by the window that sends it
    std::vector<std::string> m_messages;
};

class SecondStartTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(ProgramPath())) << ProgramPath();
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override
    {
        if (display)
            XCloseDisplay(display);
    }

    Display* display = nullptr;
};

}  // namespace

TEST_F(SecondStartTest, WakesTheFirstAndEndsAtOnce)
{
    platform::ProfileValues().WriteProfileInt(L"Settings", L"StartHidden", 1);
    Program first;
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitForWindow(display, kTrayIconTitle, WindowState::Shown)) << "the first start has no icon";
    // Its start-up hide changes nothing another program can see (the window never mapped): a pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_NE(MainWindowState(display), WindowState::Shown) << "the first start did not stay hidden";

    Program second;
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.WaitForExit(kExitWait), 0);
    EXPECT_TRUE(WaitForWindow(display, kMainWindowTitle, WindowState::Shown)) << "the first start did not show itself";
    EXPECT_FALSE(first.WaitForExit(std::chrono::milliseconds(0))) << "the first start ended";
}

// The user works in another program, whose window covers the main window or has the focus while
// the main window is in the tray, and starts the program again from a launcher (which gives the
// start a startup id with the time of the click that launched it) or from a terminal (no id).
// The window manager weighs the program's request for the focus against the other program's
// last input, which comes after anything the main window had.
TEST_F(SecondStartTest, BringsTheMainWindowInFrontOfAnotherProgramsWindow)
{
    struct Round {
        const char* what;
        bool inTray;
        bool fromLauncher;
    };
    const Round rounds[] = {
        {"covered, from a launcher", false, true},
        {"covered, from a terminal", false, false},
        {"in the tray, from a launcher", true, true},
        {"in the tray, from a terminal", true, false},
        {"covered again, from a launcher", false, true},
    };
    platform::ProfileValues().WriteProfileInt(L"Settings", L"StartHidden", 0);
    Program first;
    ASSERT_TRUE(first.Started());
    Window main = 0;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return (main = testsupport::ManagedWindow(display, kMainWindowTitle)) != 0; }));
    StartupMessages startupMessages(display);

    // The other program's window: this test's own, over the whole work area.
    auto* other = new wxFrame(nullptr, wxID_ANY, "Another program");
    int clicks = 0;
    const auto countClick = [&](wxMouseEvent& event) {
        ++clicks;
        event.Skip();
    };
    other->Bind(wxEVT_LEFT_DOWN, countClick);
    // A click soon after the last one at the same place is the second of a double click.
    other->Bind(wxEVT_LEFT_DCLICK, countClick);
    other->Maximize();
    other->Show();
    GdkWindow* otherGdkWindow = gtk_widget_get_window(other->GetHandle());
    const Window otherWindow = GDK_WINDOW_XID(otherGdkWindow);
    // Clicks are aimed where the window manager has put it, once it has its whole size there.
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        return other->IsShownOnScreen() && other->IsMaximized() && testsupport::FrameShownWhole(*other);
    }));
    wxUIActionSimulator sim;

    int launches = 0;
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.what);
        if (round.inTray) {
            testsupport::CloseFromTheWindowManager(display, main);
            ASSERT_TRUE(WaitForWindow(display, kMainWindowTitle, WindowState::Hidden)) << "not hidden to the tray";
        }
        // The user clicks into the other program's window, beside the main window.
        const int clicksBefore = clicks;
        ASSERT_TRUE(testsupport::ClickBeside(sim, display, otherWindow, main));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return clicks > clicksBefore; }));
        ASSERT_TRUE(testsupport::PumpUntil([&] {
            return testsupport::IsInFrontOf(display, otherWindow, main) && other->IsActive();
        })) << "the other program's window did not come to the front"
            << testsupport::DescribeInFront(display, otherWindow, main);

        std::string startupId;
        if (round.fromLauncher) {
            // The launcher's click comes after the click into the other program.
            const guint32 launchTime = gdk_x11_get_server_time(otherGdkWindow);
            startupId = "padwright-test/" + std::to_string(++launches) + "_TIME" + std::to_string(launchTime);
            gdk_x11_display_broadcast_startup_message(gdk_window_get_display(otherGdkWindow), "new", "ID",
                                                      startupId.c_str(), "NAME", "Padwright", "SCREEN", "0", nullptr);
        }
        Program second(startupId);
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.WaitForExit(kExitWait), 0);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return testsupport::IsInFrontOf(display, main, otherWindow); }))
            << "the main window is not active in front" << testsupport::DescribeInFront(display, main, otherWindow);
        if (round.fromLauncher) {
            EXPECT_TRUE(testsupport::PumpUntil([&] { return startupMessages.HasRemove(startupId); }))
                << "the launcher was not told that the start is complete";
        }
        if (HasFailure())
            break;
    }
    other->Destroy();
    EXPECT_FALSE(first.WaitForExit(std::chrono::milliseconds(0))) << "the first start ended";
}

TEST_F(SecondStartTest, AfterTheFirstHasEndedTheNextStartRuns)
{
    platform::ProfileValues().WriteProfileInt(L"Settings", L"StartHidden", 0);
    {
        Program first;
        ASSERT_TRUE(WaitForWindow(display, kMainWindowTitle, WindowState::Shown));
    }
    ASSERT_TRUE(WaitForWindow(display, kMainWindowTitle, WindowState::Missing));
    Program next;
    EXPECT_TRUE(WaitForWindow(display, kMainWindowTitle, WindowState::Shown));
    EXPECT_FALSE(next.WaitForExit(std::chrono::milliseconds(0)));
}
