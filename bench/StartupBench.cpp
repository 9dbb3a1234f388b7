// Start-up of the real program with a large macro set (16 devices x 128 macros x 8 commands)
// as "settings.ini": the time from starting the process to its main window on the screen, the
// processor time the process spent until then, and its resident memory at that moment, each
// beside the same figures of the smallest wxWidgets program that shows a frame. It needs a display: bench/startup-time runs
// it on a private X server with a window manager. With PADWRIGHT_STARTUP_OTHER naming the program
// of another build, every round starts that one too, so that two builds compare under one load.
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

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// A program of the same build folder, given relative to it.
std::filesystem::path SiblingProgram(const std::string& relative)
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / relative;
}

// Whether a viewable window of that title is on the screen (directly under the root, or inside
// a window manager's frame).
bool WindowShown(Display* display, Window parent, const std::string& title, int depth = 0)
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
        if (XFetchName(display, children[i], &name) && name && std::string(name) == title) {
            XWindowAttributes attributes {};
            XGetWindowAttributes(display, children[i], &attributes);
            shown = attributes.map_state == IsViewable;
        }
        if (name)
            XFree(name);
        if (!shown && depth < 2)
            shown = WindowShown(display, children[i], title, depth + 1);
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

// The processor time of every thread of a process so far, in milliseconds (the scheduler's
// nanosecond count, not the clock ticks of /proc/<pid>/stat).
double ProcessCpuMilliseconds(pid_t pid)
{
    double nanoseconds = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double onCpu = 0;
        if (schedstat >> onCpu)
            nanoseconds += onCpu;
    }
    return nanoseconds / 1e6;
}

// The page faults of a process so far that needed no reading from disk (minflt of
// /proc/<pid>/stat): on virtual machines each costs microseconds, and loading libraries is made
// of them. 0 when it cannot be read.
double MinorFaults(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold spaces.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    for (int index = 3; index <= 10 && fields >> field; ++index) {
        if (index == 10)
            return std::stod(field);
    }
    return 0;
}

struct StartFigures {
    double wallMs = 0;
    double cpuMs = 0;
    double residentMB = 0;
    double minorFaults = 0;
};

// Starts the program, waits until a window with the title is on the screen, takes its figures
// and ends it. Nothing when the window did not show within a minute.
std::optional<StartFigures> StartAndMeasure(Display* display, const std::string& program, const std::string& title,
                                            std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    bool shown = false;
    while (!(shown = WindowShown(display, DefaultRootWindow(display), title)) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    StartFigures figures;
    figures.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    figures.cpuMs = ProcessCpuMilliseconds(pid);
    figures.residentMB = static_cast<double>(ResidentKilobytes(pid)) / 1024.0;
    figures.minorFaults = MinorFaults(pid);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    if (!shown)
        return std::nullopt;
    return figures;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The figures of one program over the rounds, each beside the minimal frame's of the same round.
struct Rounds {
    std::vector<double> cpu, cpuRatio, resident, residentRatio, faults;

    void Add(const StartFigures& figures, const StartFigures& anchor)
    {
        cpu.push_back(figures.cpuMs);
        cpuRatio.push_back(figures.cpuMs / anchor.cpuMs);
        resident.push_back(figures.residentMB);
        residentRatio.push_back(figures.residentMB / anchor.residentMB);
        faults.push_back(figures.minorFaults);
    }

    void Report(benchmark::State& state, const std::string& prefix) const
    {
        state.counters[prefix + "cpu_ms"] = Median(cpu);
        state.counters[prefix + "cpu_ratio"] = Median(cpuRatio);
        state.counters[prefix + "cpu_ratio_min"] = *std::min_element(cpuRatio.begin(), cpuRatio.end());
        state.counters[prefix + "cpu_ratio_max"] = *std::max_element(cpuRatio.begin(), cpuRatio.end());
        state.counters[prefix + "resident_MB"] = Median(resident);
        state.counters[prefix + "resident_ratio"] = Median(residentRatio);
        state.counters[prefix + "faults"] = Median(faults);
    }
};

// Rounds of the program with the large set and the minimal frame, one after the other, so
// that both meet the same load on the machine; the figures are medians over the rounds, and
// the ratios are taken per round. Run the benchmark pinned to cores (taskset) to pin both. On a
// shared machine a round's ratio moves by a third either way, so there are enough rounds for
// their median to hold still. Another build's program, when given, starts before this one in
// every other round, so that neither always meets what the other left behind.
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

    const std::string program = SiblingProgram("app/padwright").string();
    const char* const other = std::getenv("PADWRIGHT_STARTUP_OTHER");
    const std::string otherProgram = other ? other : "";
    const std::string frame = SiblingProgram("bench/compare_MinimalFrame").string();
    constexpr char kMainWindowTitle[] = "Padwright v2.30";
    Rounds ours, others;
    std::vector<double> frameCpu, frameResident, frameFaults;
    for (auto _ : state) {
        const bool otherFirst = !otherProgram.empty() && ours.cpu.size() % 2 == 1;
        std::optional<StartFigures> otherFigures;
        if (otherFirst)
            otherFigures = StartAndMeasure(display, otherProgram, kMainWindowTitle, {});
        const std::optional<StartFigures> figures = StartAndMeasure(display, program, kMainWindowTitle, {});
        if (!otherProgram.empty() && !otherFirst)
            otherFigures = StartAndMeasure(display, otherProgram, kMainWindowTitle, {});
        const std::optional<StartFigures> anchor =
            StartAndMeasure(display, frame, "Minimal frame", {"Minimal frame"});
        if (!figures || !anchor || (!otherProgram.empty() && !otherFigures)) {
            state.SkipWithError(!figures ? "the main window did not show"
                                : !anchor ? "the minimal frame did not show"
                                          : "the other build's main window did not show");
            break;
        }
        state.SetIterationTime(figures->wallMs / 1e3);
        ours.Add(*figures, *anchor);
        if (otherFigures)
            others.Add(*otherFigures, *anchor);
        frameCpu.push_back(anchor->cpuMs);
        frameResident.push_back(anchor->residentMB);
        frameFaults.push_back(anchor->minorFaults);
    }
    // Loading the set only reads it: the file is as it was written.
    if (platform::ReadWholeFile(settings, testsupport::kTestFileBytes) != ar.Bytes())
        state.SkipWithError("the program changed settings.ini");
    if (!ours.cpu.empty()) {
        ours.Report(state, "");
        state.counters["frame_cpu_ms"] = Median(frameCpu);
        state.counters["frame_resident_MB"] = Median(frameResident);
        state.counters["frame_faults"] = Median(frameFaults);
    }
    if (!others.cpu.empty())
        others.Report(state, "other_");
    state.counters["set_bytes"] = static_cast<double>(ar.Bytes().size());
    XCloseDisplay(display);
}

}  // namespace

BENCHMARK(BM_StartupWithLargeSet)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
