// How long a pad press takes to become a key event on the X server: a Note On fed into a
// virtual MIDI input port goes through the port's callback, the posted WM_MIDI_SHORT_MESSAGE,
// the toolkit's event loop and the trigger dispatch to the player thread, which sends the
// macro's first key with XTest on its own X connection. A listener on a connection of
// its own timestamps the key's XInput2 raw press as it arrives. Each press is fed once the run
// before it has ended. With the macro's name shown, the run first waits until the UI thread
// has shown it. The floor beside them: a key sent with XTest on a connection already open, as
// the same listener sees it, once on its own and once after every press, so that both meet the
// same load (floor_median_us, over_floor_us: the median press less the median floor). The first
// press of the dialog is reported on its own as well: the
// player and its desktop connection are made as the inputs open, so it should cost no more than
// the others. Needs an X display: bench/key-latency runs it on a private one.
#include "bench/ToolkitBench.h"
#include "core/engine/PadwrightDlg.h"
#include "platform/x11/RawKeyRecorder.h"
#include "platform/midi/VirtualMidiService.h"
#include "platform/ui/WxUiDispatcher.h"
#include "tests/fakes/FakeMainDialogView.h"
#include "tests/fakes/FakeProfile.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

// After the other headers: the X headers define None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using benchsupport::Clock;
using benchsupport::Microseconds;

constexpr int kPresses = 1000;
constexpr std::uint32_t kNoteOn60 = 0x7F3C90;
constexpr std::uint16_t kKey = 'A';

// The XInput2 raw presses and releases of the key, as they reach a client.
class KeyArrivals {
public:
    bool Start()
    {
        m_recorder = platform::CreateRawKeyRecorder();
        return m_recorder->Start([this](const platform::RecordedKey& key) {
            if (key.virtualKey != kKey)
                return;
            const Clock::time_point now = Clock::now();
            std::lock_guard lock(m_lock);
            (key.pressed ? m_presses : m_releases).push_back(now);
            m_arrived.notify_all();
        });
    }
    void Stop() { m_recorder->Stop(); }

    // The arrival of press number count, or nothing after a second.
    std::optional<Clock::time_point> WaitFor(std::size_t count) { return WaitFor(m_presses, count); }
    // Whether release number count arrived within a second. Keys sent from two connections
    // reach the server in either order: a press sent before the other connection's release
    // has arrived finds the key still down, and without key repeat the server drops it.
    bool WaitForRelease(std::size_t count) { return WaitFor(m_releases, count).has_value(); }

private:
    std::optional<Clock::time_point> WaitFor(const std::vector<Clock::time_point>& arrivals, std::size_t count)
    {
        std::unique_lock lock(m_lock);
        if (!m_arrived.wait_for(lock, std::chrono::seconds(1), [&] { return arrivals.size() >= count; }))
            return std::nullopt;
        return arrivals[count - 1];
    }

    std::unique_ptr<platform::RawKeyRecorder> m_recorder;
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<Clock::time_point> m_presses;
    std::vector<Clock::time_point> m_releases;
};

void ReportLatencies(benchmark::State& state, std::vector<double> latencies)
{
    std::sort(latencies.begin(), latencies.end());
    state.counters["presses"] = static_cast<double>(latencies.size());
    state.counters["median_us"] = latencies[latencies.size() / 2];
    state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
    state.counters["max_us"] = latencies.back();
}

// Arg 0: no name on screen; 1: the name is shown first.
void BM_NoteOnToFirstKeyEvent(benchmark::State& state)
{
    if (!benchsupport::StartToolkit("bench_KeyLatencyBench")) {
        state.SkipWithError("no X display (run it through bench/key-latency)");
        return;
    }
    KeyArrivals arrivals;
    if (!arrivals.Start()) {
        state.SkipWithError("the X server reports no raw key events");
        return;
    }
    Display* floorDisplay = XOpenDisplay(nullptr);
    if (!floorDisplay) {
        arrivals.Stop();
        state.SkipWithError("no X display (run it through bench/key-latency)");
        return;
    }
    const unsigned floorKeycode = XKeysymToKeycode(floorDisplay, XK_a);
    platform::WxUiDispatcher dispatcher;
    platform::InstallUiDispatcher(&dispatcher);
    platform::VirtualMidiService midi;
    const auto input = midi.Plug(platform::MidiDirection::Input, {"Pad Controller", 0x0036, 0x1235, 0x0100});
    FakeProfile profile;
    FakeMainDialogView view;

    std::vector<double> latencies;
    std::vector<double> floors;
    for (auto _ : state) {
        CPadwrightDlg dlg(MainDialogServices {profile, midi});
        dlg.AttachView(view);
        dlg.m_bShowOsd = static_cast<int>(state.range(0));
        CMacroDevice* pad = dlg.m_MacroSet.AddOrUpdateDevice(L"Pad Controller#003612350100", L"Pad Controller", -1);
        CMacro& macro = *pad->AddMacro();
        macro.trigger = 60;
        macro.name = L"Latency";
        CMacroCommand& key = *macro.AddCommand();
        key.virtualKey = kKey;
        key.delayMs = 0;
        dlg.EnumerateMidiDevices(1);
        // Opening the inputs readies the player; a user's first press comes long after that.
        dlg.Join();

        wxGUIEventLoop loop;
        // The first press once the loop has started and handled what was queued before it,
        // as a user's first press finds it.
        std::atomic<bool> looping = false;
        wxTheApp->CallAfter([&looping] { looping = true; });
        std::thread feeder([&] {
            while (!looping)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (int press = 1; press <= kPresses; ++press) {
                const Clock::time_point fed = Clock::now();
                midi.Feed(input, kNoteOn60);
                const std::optional<Clock::time_point> arrived = arrivals.WaitFor(static_cast<std::size_t>(2 * press - 1));
                if (!arrived)
                    break;
                latencies.push_back(Microseconds(*arrived - fed));
                // The next press only once the player is idle again, or it would be dropped,
                // and the macro's key is up at the server.
                while (dlg.IsRunning())
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                if (!arrivals.WaitForRelease(static_cast<std::size_t>(2 * press - 1)))
                    break;
                const Clock::time_point sent = Clock::now();
                XTestFakeKeyEvent(floorDisplay, floorKeycode, True, CurrentTime);
                XTestFakeKeyEvent(floorDisplay, floorKeycode, False, CurrentTime);
                XFlush(floorDisplay);
                const std::optional<Clock::time_point> floorArrived = arrivals.WaitFor(static_cast<std::size_t>(2 * press));
                if (!floorArrived || !arrivals.WaitForRelease(static_cast<std::size_t>(2 * press)))
                    break;
                floors.push_back(Microseconds(*floorArrived - sent));
            }
            wxTheApp->CallAfter([&loop] { loop.Exit(); });
        });
        loop.Run();
        feeder.join();
        dlg.CloseMidiInputs();
        dlg.DetachView();
    }
    platform::InstallUiDispatcher(nullptr);
    arrivals.Stop();
    XCloseDisplay(floorDisplay);

    if (latencies.size() != static_cast<std::size_t>(kPresses) || floors.size() != latencies.size()) {
        state.SkipWithError("a press did not reach the X server as a key event");
        return;
    }
    // The first press of a new main dialog.
    state.counters["first_press_us"] = latencies.front();
    ReportLatencies(state, std::move(latencies));
    std::sort(floors.begin(), floors.end());
    state.counters["floor_median_us"] = floors[floors.size() / 2];
    state.counters["floor_p99_us"] = floors[floors.size() * 99 / 100];
    state.counters["over_floor_us"] = state.counters["median_us"] - floors[floors.size() / 2];
}

// What no macro can beat: the same key sent with XTest on an open connection, one at a time.
void BM_XTestKeyFloor(benchmark::State& state)
{
    KeyArrivals arrivals;
    Display* display = XOpenDisplay(nullptr);
    if (!display || !arrivals.Start()) {
        state.SkipWithError("no X display with raw key events (run it through bench/key-latency)");
        if (display)
            XCloseDisplay(display);
        return;
    }
    const unsigned keycode = XKeysymToKeycode(display, XK_a);
    std::vector<double> latencies;
    for (auto _ : state) {
        for (int press = 1; press <= kPresses; ++press) {
            const Clock::time_point sent = Clock::now();
            XTestFakeKeyEvent(display, keycode, True, CurrentTime);
            XTestFakeKeyEvent(display, keycode, False, CurrentTime);
            XFlush(display);
            const std::optional<Clock::time_point> arrived = arrivals.WaitFor(static_cast<std::size_t>(press));
            if (!arrived)
                break;
            latencies.push_back(Microseconds(*arrived - sent));
        }
    }
    arrivals.Stop();
    XCloseDisplay(display);
    if (latencies.size() != static_cast<std::size_t>(kPresses)) {
        state.SkipWithError("an XTest key did not reach the listener");
        return;
    }
    ReportLatencies(state, std::move(latencies));
}

}  // namespace

BENCHMARK(BM_XTestKeyFloor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteOnToFirstKeyEvent)->ArgName("name_shown")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
