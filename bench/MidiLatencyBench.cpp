// How long a Note On takes from a MIDI input port to the main dialog's trigger dispatch, on the
// path the program uses: the port's callback on the delivering thread (as the sequencer's
// reader thread calls it), the posted WM_MIDI_SHORT_MESSAGE, the toolkit's event loop on the UI
// thread, and the dialog's message routing. The ports are the in-process virtual ones, so the
// kernel sequencer's own delay is not in the figure. Events go one at a time: each is fed once
// the one before it has arrived. It needs an X display for the toolkit's loop: run it through
// tests/run-gui where there is none: tests/run-gui build/bench/bench_MidiLatencyBench.
#include "bench/ToolkitBench.h"
#include "core/engine/PadwrightDlg.h"
#include "platform/midi/MidiService.h"
#include "platform/system/UiDispatcher.h"
#include "platform/midi/VirtualMidiService.h"
#include "platform/ui/WxUiDispatcher.h"
#include "tests/fakes/FakeMainDialogView.h"
#include "tests/fakes/FakeProfile.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using benchsupport::Clock;
using benchsupport::Microseconds;

constexpr int kEvents = 10000;
constexpr std::uint32_t kNoteOn = 0x7F2490;

// Notes the moment each message reaches the dispatch and wakes the thread that fed it.
class TimedDlg final : public CPadwrightDlg {
public:
    using CPadwrightDlg::CPadwrightDlg;

    void DispatchMidiMessage(std::uint32_t shortMessage, int portIndex) override
    {
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(m_lock);
        arrivals.push_back(now);
        allRight = allRight && shortMessage == kNoteOn && portIndex == 0;
        m_arrived.notify_all();
    }

    // False when the message has not arrived within a second.
    bool WaitForArrivals(std::size_t count)
    {
        std::unique_lock lock(m_lock);
        return m_arrived.wait_for(lock, std::chrono::seconds(1), [&] { return arrivals.size() >= count; });
    }

    std::vector<Clock::time_point> arrivals;  // under m_lock
    bool allRight = true;

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
};

void BM_NoteOnToDispatch(benchmark::State& state)
{
    if (!benchsupport::StartToolkit("bench_MidiLatencyBench")) {
        state.SkipWithError("no X display for the toolkit (run it through tests/run-gui)");
        return;
    }
    platform::WxUiDispatcher dispatcher;
    platform::InstallUiDispatcher(&dispatcher);
    platform::VirtualMidiService midi;
    const platform::MidiPortInfo pad {"Pad Controller", 0x0036, 0x1235, 0x0100};
    const auto input = midi.Plug(platform::MidiDirection::Input, pad);
    FakeProfile profile;
    // The dispatch drops what arrives while the dialog has no window.
    FakeMainDialogView view;

    std::vector<double> latencies;
    bool complete = false;
    bool allRight = false;
    for (auto _ : state) {
        TimedDlg dlg(MainDialogServices {profile, midi});
        dlg.AttachView(view);
        dlg.m_MacroSet.AddOrUpdateDevice(L"Pad Controller#003612350100", L"Pad Controller", -1);
        dlg.EnumerateMidiDevices(1);

        wxGUIEventLoop loop;
        std::vector<Clock::time_point> fed(kEvents);
        std::thread feeder([&] {
            complete = true;
            for (int event = 0; event < kEvents && complete; ++event) {
                fed[event] = Clock::now();
                midi.Feed(input, kNoteOn);
                complete = dlg.WaitForArrivals(static_cast<std::size_t>(event) + 1);
            }
            wxTheApp->CallAfter([&loop] { loop.Exit(); });
        });
        loop.Run();
        feeder.join();

        allRight = dlg.allRight;
        for (std::size_t event = 0; event < dlg.arrivals.size(); ++event)
            latencies.push_back(Microseconds(dlg.arrivals[event] - fed[event]));
        dlg.CloseMidiInputs();
        dlg.DetachView();
    }
    platform::InstallUiDispatcher(nullptr);

    if (!complete || !allRight || latencies.size() != static_cast<std::size_t>(kEvents)) {
        state.SkipWithError("a Note On did not reach the dispatch as it was sent");
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["events"] = static_cast<double>(latencies.size());
    state.counters["median_us"] = latencies[latencies.size() / 2];
    state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
    state.counters["max_us"] = latencies.back();
}

}  // namespace

BENCHMARK(BM_NoteOnToDispatch)->Iterations(1)->Unit(benchmark::kMillisecond);
