// Start-up of the real program with a large macro set (16 devices x 128 macros x 8 commands)
// as "settings.ini": the time from starting the process to its main window on the screen, and
// the process's resident memory at that moment. It needs a display: bench/startup-time runs
// it on a private X server with a window manager.
#include "core/model/MacroSet.h"
#include "platform/files/Archive.h"
#include "platform/files/FileIo.h"
#include "tests/fakes/LargeMacroSet.h"
#include "tests/support/TestFolders.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

std::filesystem::path ProgramPath()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "padwright";
}

// Whether a viewable window titled as the main window is on the screen (directly under the
// root, or inside a window manager's frame).
bool MainWindowShown(Display* display, Window parent, int depth = 0)
{
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name && std::string(name) == "Padwright v2.30") {
            XWindowAttributes attributes {};
            XGetWindowAttributes(display, children[i], &attributes);
            shown = attributes.map_state == IsViewable;
        }
        if (name)
            XFree(name);
        if (!shown && depth < 2)
            shown = MainWindowShown(display, children[i], depth + 1);
    }
    if (children)
        XFree(children);
    return shown;
}

// Windows come and go while the tree is read: a request about one that has gone is not an error
// worth ending the measurement for.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// VmRSS of the process in kilobytes; 0 when it cannot be read.
long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    }
    return 0;
}

void BM_StartupWithLargeSet(benchmark::State& state)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no X display: run bench/startup-time");
        return;
    }
    XSetErrorHandler(IgnoreXError);
    testsupport::TempHome home;
    const auto settings = home.Path() / "Documents" / "Padwright" / "Settings" / "settings.ini";
    std::filesystem::create_directories(settings.parent_path());
    platform::Archive ar;
    fakes::MakeLargeMacroSet()->Serialize(ar);
    platform::WriteFileAtomically(settings, ar.Bytes());

    const std::string program = ProgramPath().string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    long residentKilobytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = -1;
        if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("the program could not be started");
            break;
        }
        bool shown = false;
        while (!(shown = MainWindowShown(display, DefaultRootWindow(display))) &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        residentKilobytes = ResidentKilobytes(pid);
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        if (!shown) {
            state.SkipWithError("the main window did not show");
            break;
        }
        state.SetIterationTime(elapsed.count());
    }
    // Loading the set only reads it: the file is as it was written.
    if (platform::ReadWholeFile(settings, testsupport::kTestFileBytes) != ar.Bytes())
        state.SkipWithError("the program changed settings.ini");
    state.counters["resident_MB"] = static_cast<double>(residentKilobytes) / 1024.0;
    state.counters["set_bytes"] = static_cast<double>(ar.Bytes().size());
    XCloseDisplay(display);
}

}  // namespace

BENCHMARK(BM_StartupWithLargeSet)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
