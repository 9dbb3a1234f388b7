// The capture window's speed where the user feels it. CaptureOpen: from the call that opens
// the window in point mode (what the Mouse Click command's button does) to the frozen, dimmed
// screen showing, with no window of the program to hide, so the figure is the part after the
// hiding wait: grab, conversion, spotlight mask, window and first paint; repeated in one
// process after its first opening, and as the first and the third opening of a fresh process (a user's first capture
// pays for the connection, the shared segment and the fresh pages of its pictures); and the
// first opening of a fresh process that showed a window with controls before, as in the
// program, where the main window and the editor show before any capture: the toolkit's own
// first-time work is paid by then, and what is left is what a user's first capture costs after the
// hiding wait; and that first opening with the window still on the screen, taken off it first, as
// from an editor (first_over_window: a user's first capture, the hiding wait included). Beside it,
// the anchor: one XShmGetImage of the whole screen on a segment already attached, taken again
// right before every opening so that both meet the same load (x_anchor: the median and range
// of the per-opening ratios). CaptureOpenOverOwnWindow: the same opening with a window of the
// program on the screen, so that the figure holds the hiding wait too. MatchCheck: the check
// of a newly cut anchor against the frozen 1920 x 1080 screen. CaptureOpen needs an
// X display: run it through tests/run-gui: tests/run-gui build/bench/bench_CaptureWindowBench.
#include "bench/FreshProcess.h"
#include "bench/ToolkitBench.h"
#include "core/imaging/MatchTemplate.h"
#include "core/imaging/QuickBitmap.h"
#include "tests/support/ScreenDriver.h"
#include "ui/capture/CaptureWindow.h"

#include <benchmark/benchmark.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

// After the other headers: the X headers define None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace {

using benchsupport::Clock;

constexpr std::uint32_t kBackdrop = 0xC08040;
constexpr std::uint32_t kDimmed = 0x604020;

// The screen with a known backdrop beneath every window, and a grab that watches it.
struct CaptureScene {
    testsupport::XBackdrop backdrop;
    std::unique_ptr<platform::ScreenGrab> probe;

    explicit CaptureScene(const wxSize& screen)
        : backdrop(testsupport::Solid(screen.x, screen.y, kBackdrop), 0, 0, testsupport::BackdropLayer::Desktop),
          probe(platform::CreateScreenGrab())
    {
    }
    bool Ready() { return probe && testsupport::ScreenPixel(*probe, 10, 10) == kBackdrop; }
    // The last opening's window can linger on the screen for a moment after it ended: the next
    // one starts once the backdrop shows again, or its picture would be seen at once.
    bool WaitUntilReady() { return WaitUntil([this] { return Ready(); }); }
    // Lets the toolkit run until the condition holds; false after 10 s.
    static bool WaitUntil(const std::function<bool()>& condition)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (Clock::now() > deadline)
                return false;
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

// Opens the capture window in point mode and ends it once the dimmed screen shows: the wall
// time until then and the processor time of the process meanwhile, in milliseconds.
std::optional<std::pair<double, double>> OpenUntilShown(CaptureScene& scene)
{
    if (!scene.WaitUntilReady())
        return std::nullopt;
    CCaptureWindow capture;
    bool shown = false;
    double wall = 0;
    double cpu = 0;
    Clock::time_point start;
    double cpuStart = 0;
    // Watches the screen from the window's own loop and ends it once the picture shows.
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (testsupport::ScreenPixel(*scene.probe, 10, 10) == kDimmed) {
            shown = true;
            wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            cpu = benchsupport::ProcessCpuMilliseconds() - cpuStart;
        }
        if (shown || Clock::now() - start > std::chrono::seconds(10))
            capture.EndModal(wxID_CANCEL);
    });
    watch.Start(1);
    start = Clock::now();
    cpuStart = benchsupport::ProcessCpuMilliseconds();
    capture.DoModal();
    watch.Stop();
    if (!shown)
        return std::nullopt;
    return std::make_pair(wall, cpu);
}

bool StartScene(benchmark::State& state, std::optional<CaptureScene>& scene)
{
    if (!benchsupport::StartToolkit("bench_CaptureWindowBench")) {
        state.SkipWithError("no X display for the toolkit (run it through tests/run-gui)");
        return false;
    }
    scene.emplace(wxGetDisplaySize());
    if (!scene->Ready()) {
        state.SkipWithError("the backdrop did not show");
        return false;
    }
    return true;
}

// In a fresh process: the first and the third opening.
void BM_CaptureOpenInFreshProcess(benchmark::State& state)
{
    std::optional<CaptureScene> scene;
    if (!StartScene(state, scene))
        return;
    benchsupport::Figures figures;
    for (auto _ : state) {
        for (int round = 1; round <= 3; ++round) {
            const auto opened = OpenUntilShown(*scene);
            if (!opened) {
                state.SkipWithError("the capture window never showed the frozen screen");
                return;
            }
            if (round != 2) {
                const std::string which = round == 1 ? "first" : "third";
                figures[which + "_ms"] = opened->first;
                figures[which + "_cpu_ms"] = opened->second;
            }
        }
    }
    benchsupport::ReportToParent(figures);
}
BENCHMARK_IN_FRESH_PROCESS(BM_CaptureOpenInFreshProcess);

// In a fresh process that shows a window with a button and a text field first: the first
// opening, once with the window gone again before it (the opening alone), and once with the
// window still on the screen, which the capture window takes off it first (what a user's first
// capture from an editor costs, the hiding wait included).
void FirstOpeningAfterWindow(benchmark::State& state, bool windowStays, const std::string& figure)
{
    std::optional<CaptureScene> scene;
    if (!StartScene(state, scene))
        return;
    auto* window = new wxFrame(nullptr, wxID_ANY, "Main Window", wxPoint(600, 400), wxSize(400, 300));
    window->SetBackgroundColour(wxColour(0x00FF00));
    new wxButton(window, wxID_ANY, "Define...", wxPoint(10, 10));
    new wxTextCtrl(window, wxID_ANY, "text", wxPoint(10, 60));
    window->Show();
    wxPoint middle;
    const auto windowPixelIs = [&](std::uint32_t colour) {
        return testsupport::ScreenPixel(*scene->probe, middle.x, middle.y) == colour;
    };
    const auto windowShown = [&] {
        const wxRect rect = window->GetScreenRect();
        middle = wxPoint(rect.x + rect.width / 2, rect.y + rect.height * 3 / 4);
        return window->IsShownOnScreen() && windowPixelIs(0x00FF00);
    };
    // Moved once the window manager has placed it, away from the pixel that tells the dimmed
    // screen.
    const bool placed = CaptureScene::WaitUntil(windowShown);
    window->Move(600, 400);
    const bool shown = placed && CaptureScene::WaitUntil([&] { return window->GetScreenRect().x == 600 && windowShown(); });
    if (!windowStays)
        window->Destroy();
    if (!shown || (!windowStays && !CaptureScene::WaitUntil([&] { return windowPixelIs(kBackdrop); }))) {
        state.SkipWithError("the window never showed");
        return;
    }
    benchsupport::Figures figures;
    for (auto _ : state) {
        const auto opened = OpenUntilShown(*scene);
        if (!opened) {
            state.SkipWithError("the capture window never showed the frozen screen");
            return;
        }
        figures[figure + "_ms"] = opened->first;
        figures[figure + "_cpu_ms"] = opened->second;
    }
    benchsupport::ReportToParent(figures);
    if (windowStays)
        window->Destroy();
}

void BM_CaptureOpenAfterWindowInFreshProcess(benchmark::State& state)
{
    FirstOpeningAfterWindow(state, false, "first_after_window");
}
BENCHMARK_IN_FRESH_PROCESS(BM_CaptureOpenAfterWindowInFreshProcess);

void BM_CaptureOpenOverWindowInFreshProcess(benchmark::State& state)
{
    FirstOpeningAfterWindow(state, true, "first_over_window");
}
BENCHMARK_IN_FRESH_PROCESS(BM_CaptureOpenOverWindowInFreshProcess);

void BM_CaptureOpenFirstInProcess(benchmark::State& state)
{
    for (auto _ : state) {
        if (!benchsupport::AddFreshProcessCounters(state, "BM_CaptureOpenInFreshProcess", "")
            || !benchsupport::AddFreshProcessCounters(state, "BM_CaptureOpenAfterWindowInFreshProcess", "")
            || !benchsupport::AddFreshProcessCounters(state, "BM_CaptureOpenOverWindowInFreshProcess", "")) {
            state.SkipWithError("the fresh process did not open the capture window (run it through tests/run-gui)");
            return;
        }
    }
}
BENCHMARK(BM_CaptureOpenFirstInProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

// The anchor: XShmGetImage of the whole screen into a segment attached once.
class ScreenReadAnchor {
public:
    ScreenReadAnchor()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display || !XShmQueryExtension(m_display))
            return;
        const int screen = DefaultScreen(m_display);
        m_image = XShmCreateImage(m_display, DefaultVisual(m_display, screen), DefaultDepth(m_display, screen), ZPixmap,
                                  nullptr, &m_info, DisplayWidth(m_display, screen), DisplayHeight(m_display, screen));
        m_info.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(m_image->bytes_per_line) * m_image->height, IPC_CREAT | 0600);
        m_info.shmaddr = m_image->data = static_cast<char*>(shmat(m_info.shmid, nullptr, 0));
        m_info.readOnly = False;
        XShmAttach(m_display, &m_info);
        XSync(m_display, False);
        shmctl(m_info.shmid, IPC_RMID, nullptr);
    }
    ~ScreenReadAnchor()
    {
        if (m_image) {
            XShmDetach(m_display, &m_info);
            XSync(m_display, False);
            shmdt(m_info.shmaddr);
            m_image->data = nullptr;
            XDestroyImage(m_image);
        }
        if (m_display)
            XCloseDisplay(m_display);
    }
    ScreenReadAnchor(const ScreenReadAnchor&) = delete;
    ScreenReadAnchor& operator=(const ScreenReadAnchor&) = delete;

    bool Works() const { return m_image != nullptr; }
    bool Read() { return XShmGetImage(m_display, DefaultRootWindow(m_display), m_image, 0, 0, AllPlanes); }
    // One read, in milliseconds; nothing when it failed.
    std::optional<double> TimeRead()
    {
        const Clock::time_point start = Clock::now();
        if (!Read())
            return std::nullopt;
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

private:
    Display* m_display = nullptr;
    XShmSegmentInfo m_info {};
    XImage* m_image = nullptr;
};

void BM_XShmGetImageAnchor(benchmark::State& state)
{
    ScreenReadAnchor anchor;
    if (!anchor.Works()) {
        state.SkipWithError("no X display with shared memory (run it through tests/run-gui)");
        return;
    }
    for (auto _ : state) {
        if (!anchor.Read()) {
            state.SkipWithError("XShmGetImage failed");
            break;
        }
    }
}
BENCHMARK(BM_XShmGetImageAnchor)->Unit(benchmark::kMillisecond);

void BM_CaptureOpen(benchmark::State& state)
{
    std::optional<CaptureScene> scene;
    if (!StartScene(state, scene))
        return;
    ScreenReadAnchor anchor;
    // The first read pays for the segment's fresh pages.
    if (!anchor.Works() || !anchor.Read()) {
        state.SkipWithError("no X display with shared memory (run it through tests/run-gui)");
        return;
    }
    // The first opening of a process sets up much of the toolkit: it is the fresh-process
    // benchmark's figure, and would swamp the mean of the openings after it.
    if (!OpenUntilShown(*scene)) {
        state.SkipWithError("the capture window never showed the frozen screen");
        return;
    }
    double cpu = 0;
    std::vector<double> anchors;
    std::vector<double> ratios;
    for (auto _ : state) {
        const std::optional<double> read = scene->WaitUntilReady() ? anchor.TimeRead() : std::nullopt;
        const auto opened = OpenUntilShown(*scene);
        if (!read || !opened) {
            state.SkipWithError("the capture window never showed the frozen screen");
            return;
        }
        state.SetIterationTime(opened->first / 1e3);
        cpu += opened->second;
        anchors.push_back(*read);
        ratios.push_back(opened->first / *read);
    }
    std::ranges::sort(anchors);
    std::ranges::sort(ratios);
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
    state.counters["anchor_ms"] = anchors[anchors.size() / 2];
    state.counters["x_anchor"] = ratios[ratios.size() / 2];
    state.counters["x_anchor_min"] = ratios.front();
    state.counters["x_anchor_max"] = ratios.back();
}
BENCHMARK(BM_CaptureOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// With a window of the program on the screen, which the capture window takes off it first: the
// figure holds the wait for the window to go and for what it covered to be drawn again.
void BM_CaptureOpenOverOwnWindow(benchmark::State& state)
{
    std::optional<CaptureScene> scene;
    if (!StartScene(state, scene))
        return;
    auto* own = new wxFrame(nullptr, wxID_ANY, "Own Window", wxDefaultPosition, wxSize(400, 300));
    own->SetBackgroundColour(wxColour(0x00FF00));
    own->Show();
    // Moved once the window manager has placed it, away from the pixel that tells the dimmed
    // screen; it comes back after every opening.
    const auto ownShown = [&] {
        const wxRect rect = own->GetScreenRect();
        return own->IsShownOnScreen()
               && testsupport::ScreenPixel(*scene->probe, rect.x + rect.width / 2, rect.y + rect.height / 2) == 0x00FF00;
    };
    const bool placed = CaptureScene::WaitUntil(ownShown);
    own->Move(600, 400);
    if (!placed || !CaptureScene::WaitUntil([&] { return own->GetScreenRect().x == 600 && ownShown(); })) {
        state.SkipWithError("the program's window never showed");
        return;
    }
    for (auto _ : state) {
        const auto opened = CaptureScene::WaitUntil(ownShown) ? OpenUntilShown(*scene) : std::nullopt;
        if (!opened) {
            state.SkipWithError("the capture window never showed the frozen screen over the program's window");
            break;
        }
        state.SetIterationTime(opened->first / 1e3);
    }
    own->Destroy();
}
BENCHMARK(BM_CaptureOpenOverOwnWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MatchCheck(benchmark::State& state)
{
    const platform::RgbPicture noise = testsupport::Noise(1920, 1080, 1);
    CQuickBitmap screen;
    screen.FromRGB24(noise.pixels.data(), noise.width, noise.height);
    CQuickBitmap anchor;
    anchor.CopyFrom(screen);
    // A 120 x 80 cut at (900, 500), top-down, as the window cuts it.
    anchor.Crop(900, 1080 - 580, 1020, 1080 - 500);
    const MatchRect found = MatchTemplate(screen.m_pPixels.get(), 1920, 1080, anchor.m_pPixels.get(), 120, 80, true);
    if (found != MatchRect {900, 500, 1020, 580}) {
        state.SkipWithError("the cut was not found where it was cut");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(MatchTemplate(screen.m_pPixels.get(), 1920, 1080, anchor.m_pPixels.get(), 120, 80, true));
}
BENCHMARK(BM_MatchCheck)->Unit(benchmark::kMillisecond);

}  // namespace
