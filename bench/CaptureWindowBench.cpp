// The capture window's speed where the user feels it. CaptureOpen: from the call that opens
// the window in point mode (what the Mouse Click command's button does) to the frozen, dimmed
// screen showing, with no window of the program to hide, so the figure is the part after the
// hiding wait: grab, conversion, spotlight mask, window and first paint. MatchCheck: the check
// of a newly cut anchor against the frozen 1920 x 1080 screen. CaptureOpen needs an X display:
// run it through tests/run-gui: tests/run-gui build/bench/bench_CaptureWindowBench.
#include "bench/ToolkitBench.h"
#include "core/imaging/MatchTemplate.h"
#include "core/imaging/QuickBitmap.h"
#include "tests/support/ScreenDriver.h"
#include "ui/capture/CaptureWindow.h"

#include <benchmark/benchmark.h>
#include <wx/timer.h>

namespace {

using benchsupport::Clock;

constexpr std::uint32_t kBackdrop = 0xC08040;
constexpr std::uint32_t kDimmed = 0x604020;

void BM_CaptureOpen(benchmark::State& state)
{
    if (!benchsupport::StartToolkit("bench_CaptureWindowBench")) {
        state.SkipWithError("no X display for the toolkit (run it through tests/run-gui)");
        return;
    }
    const wxSize screen = wxGetDisplaySize();
    testsupport::XBackdrop backdrop(testsupport::Solid(screen.x, screen.y, kBackdrop), 0, 0);
    std::unique_ptr<platform::ScreenGrab> probe = platform::CreateScreenGrab();
    if (testsupport::ScreenPixel(*probe, 10, 10) != kBackdrop) {
        state.SkipWithError("the backdrop did not show");
        return;
    }
    for (auto _ : state) {
        CCaptureWindow capture;
        bool shown = false;
        Clock::time_point start;
        // Watches the screen from the window's own loop and ends it once the picture shows.
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (testsupport::ScreenPixel(*probe, 10, 10) == kDimmed) {
                shown = true;
                state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            }
            if (shown || Clock::now() - start > std::chrono::seconds(10))
                capture.EndModal(wxID_CANCEL);
        });
        watch.Start(1);
        start = Clock::now();
        capture.DoModal();
        watch.Stop();
        if (!shown) {
            state.SkipWithError("the capture window never showed the frozen screen");
            return;
        }
    }
}
BENCHMARK(BM_CaptureOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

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
