#include "tests/support/Watchdog.h"

#include "core/imaging/ISImageEx.h"
#include "platform/x11/ScreenGrab.h"
#include "tests/support/Sanitizers.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Longer than a test takes between two waits, far shorter than CTest's timeout of five minutes:
// the report and the end both come before it. A wait in progress is silence only once its own
// bound has passed, as it then should have ended.
constexpr int kSilenceMs = 90000;
// After the report, the time the program has to move again before it is ended.
constexpr int kGraceMs = 30000;

struct Wait {
    std::string place;
    Clock::time_point bound;  // by when it ends, whether its condition came or not
};

// What the watchdog knows of the program's own thread.
struct Watched {
    std::mutex mutex;
    Clock::time_point lastProgress = Clock::now();
    std::string lastProgressWhat = "the program started";
    std::vector<Wait> waits;  // in progress, the outermost first
    std::string test;

    // Since when nothing moved: the last progress, or the bound of the innermost wait when that
    // is later (the waits outside it wait on it).
    Clock::time_point SilentSince() const
    {
        return waits.empty() ? lastProgress : std::max(lastProgress, waits.back().bound);
    }
};

Watched& State()
{
    static Watched state;
    return state;
}

std::string PlaceOf(const std::source_location& where)
{
    return std::filesystem::path(where.file_name()).filename().string() + ":" + std::to_string(where.line());
}

class ProgressListener final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override
    {
        const std::string name = std::string(test.test_suite_name()) + "." + test.name();
        {
            const std::lock_guard lock(State().mutex);
            State().test = name;
        }
        NoteProgress("test " + name + " started");
    }
    void OnTestEnd(const testing::TestInfo& test) override { NoteProgress(std::string("test ") + test.name() + " ended"); }
};

// The output of a command, for the tools that read the X server on connections of their own.
std::string OutputOf(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

// The managed windows from the bottom up, with their titles and states, and the active one.
std::string ScreenWindows()
{
    std::string report = OutputOf("xprop -root _NET_ACTIVE_WINDOW 2>&1");
    std::istringstream stacking(OutputOf("xprop -root _NET_CLIENT_LIST_STACKING 2>&1"));
    std::string token;
    while (stacking >> token) {
        if (token.rfind("0x", 0) != 0)
            continue;
        if (token.back() == ',')
            token.pop_back();
        std::string about = OutputOf("xprop -id " + token + " WM_NAME _NET_WM_STATE 2>&1");
        for (char& c : about) {
            if (c == '\n')
                c = ' ';
        }
        report += "  " + token + " " + about + "\n";
    }
    return report;
}

std::string SaveScreenshot()
{
    const std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
    std::optional<platform::RgbPicture> picture = grab ? grab->GrabScreen() : std::nullopt;
    CISImageEx image;
    if (!picture || image.SetFromPicture(std::move(*picture)) != 0)
        return "(no screenshot: the screen could not be read)";
    static int taken = 0;
    const std::filesystem::path path = std::filesystem::absolute(
        "watchdog-" + std::to_string(getpid()) + "-" + std::to_string(++taken) + ".png");
    return image.SaveToFile(path) == 0 ? path.string() : "(no screenshot: " + path.string() + " could not be written)";
}

// On the program's own thread: the toolkit's windows from the bottom up (the nest is the modal
// ones among them), then the innermost window that holds a loop is ended.
void FailAndEndInnermostWindow(const std::string& why)
{
    std::string windows;
    GtkWidget* grab = gtk_grab_get_current();
    GtkWidget* grabWindow = grab ? gtk_widget_get_toplevel(grab) : nullptr;
    wxTopLevelWindow* innermost = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* topLevel = dynamic_cast<wxTopLevelWindow*>(window);
        if (!topLevel)
            continue;
        auto* dialog = dynamic_cast<wxDialog*>(topLevel);
        GtkWidget* widget = topLevel->GetHandle();
        const bool modal = widget && GTK_IS_WINDOW(widget) && gtk_window_get_modal(GTK_WINDOW(widget));
        windows += "  " + wxString(topLevel->GetClassInfo()->GetClassName()).ToStdString() + " \"" +
                   topLevel->GetTitle().ToStdString() + "\"" + (topLevel->IsShown() ? " shown" : " hidden") + (topLevel->IsActive() ? " active" : "") +
                   (dialog && dialog->IsModal() ? " in its modal loop" : "") + (modal ? " modal" : "") +
                   (widget && widget == grabWindow ? " holds the grab" : "") + "\n";
        if (topLevel->IsShown() && ((dialog && dialog->IsModal()) || modal))
            innermost = topLevel;
    }
    ADD_FAILURE() << why << "\nthe program's windows, from the bottom up:\n" << windows;
    if (auto* dialog = dynamic_cast<wxDialog*>(innermost); dialog && dialog->IsModal())
        dialog->EndModal(wxID_CANCEL);
    else if (innermost)
        innermost->Close();
    NoteProgress("the watchdog ended the innermost window");
}

}  // namespace

void NoteProgress(std::string what)
{
    Watched& state = State();
    const std::lock_guard lock(state.mutex);
    state.lastProgress = Clock::now();
    state.lastProgressWhat = std::move(what);
}

struct Watchdog::Thread {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;

    void Run()
    {
        const auto silence = std::chrono::milliseconds(TimeBound(kSilenceMs));
        const auto grace = std::chrono::milliseconds(TimeBound(kGraceMs));
        bool reported = false;
        Clock::time_point reportedAt;
        std::unique_lock lock(mutex);
        while (!wake.wait_for(lock, std::chrono::seconds(1), [this] { return stop; })) {
            Watched& state = State();
            std::unique_lock stateLock(state.mutex);
            const Clock::time_point last = state.lastProgress;
            const Clock::time_point silentSince = state.SilentSince();
            const auto now = Clock::now();
            if (reported && last > reportedAt) {
                reported = false;
                continue;
            }
            if (reported && now - reportedAt > grace) {
                std::fprintf(stderr, "watchdog: still no progress %lld s after the report: the program ends\n",
                             static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(now - reportedAt).count()));
                std::fflush(nullptr);
                _exit(1);
            }
            if (reported || now - silentSince < silence)
                continue;
            std::ostringstream report;
            report << "watchdog: no progress for "
                   << std::chrono::duration_cast<std::chrono::seconds>(now - last).count() << " s in " << state.test
                   << "; the last was: " << state.lastProgressWhat << "\nwaits in progress, the outermost first:";
            for (const Wait& wait : state.waits)
                report << " " << wait.place;
            if (state.waits.empty())
                report << " none";
            stateLock.unlock();
            report << "\nthe windows as the window manager stacks them, from the bottom up:\n" << ScreenWindows()
                   << "screenshot: " << SaveScreenshot();
            std::fprintf(stderr, "%s\n", report.str().c_str());
            std::fflush(stderr);
            reported = true;
            reportedAt = Clock::now();
            // Runs in whichever loop the program's thread is in, a modal one included.
            const std::string why = "watchdog: no progress for " +
                                    std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now - last).count()) +
                                    " s (the report above says where)";
            wxTheApp->CallAfter([why] { FailAndEndInnermostWindow(why); });
        }
    }
};

Watchdog::Watchdog() : m_thread(std::make_unique<Thread>())
{
    testing::UnitTest::GetInstance()->listeners().Append(new ProgressListener);
    m_thread->thread = std::thread([thread = m_thread.get()] { thread->Run(); });
}

Watchdog::~Watchdog()
{
    {
        const std::lock_guard lock(m_thread->mutex);
        m_thread->stop = true;
    }
    m_thread->wake.notify_all();
    m_thread->thread.join();
}

WatchedWait::WatchedWait(const std::source_location& where, std::chrono::milliseconds bound)
{
    const std::lock_guard lock(State().mutex);
    State().waits.push_back({PlaceOf(where), Clock::now() + bound});
}

WatchedWait::~WatchedWait()
{
    std::string place;
    {
        const std::lock_guard lock(State().mutex);
        place = State().waits.back().place;
        State().waits.pop_back();
    }
    NoteProgress("the wait at " + place + " ended");
}

}  // namespace testsupport
