// The real program started twice on one desktop with a notification area: the second start
// wakes the first, which comes out of the tray, and ends at once; once the first has ended,
// the next start runs normally.
#include "platform/ui/ProfileValues.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
// After the test framework: Xlib's macros (None, Bool) would rename parts of it.
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

namespace {

// The program built beside this test: <build>/app/padwright.
std::filesystem::path ProgramPath()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "padwright";
}

// How long a start may take to end: generous, for busy machines.
constexpr std::chrono::seconds kExitWait(30);

// One start of the program; it is ended when the object goes, whatever the test did.
class Program {
public:
    Program()
    {
        const std::string path = ProgramPath().string();
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        if (::posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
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

// The state of a window found by its title among the windows on the screen, in the window
// manager's frames and in the notification area.
WindowState FindWindow(Display* display, const std::string& title, Window parent, int depth = 0)
{
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return WindowState::Missing;
    WindowState state = WindowState::Missing;
    for (unsigned i = 0; i < count && state == WindowState::Missing; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name && name == title) {
            XWindowAttributes attributes {};
            XGetWindowAttributes(display, children[i], &attributes);
            state = attributes.map_state == IsViewable ? WindowState::Shown : WindowState::Hidden;
        }
        if (name)
            XFree(name);
        if (state == WindowState::Missing && depth < 3)
            state = FindWindow(display, title, children[i], depth + 1);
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
