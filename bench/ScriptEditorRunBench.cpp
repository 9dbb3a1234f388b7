// The cost of keeping the script editor alive during a run: the interpreter loop benchmark's
// loop (1,000,000 passes) run by the script editor itself, which lets the toolkit dispatch its
// events between statements, against the same loop run bare on the same interpreter. Reports
// ns_per_pass of both. It needs an X display: tests/run-gui build/bench/bench_ScriptEditorRunBench.
#include "bench/InterpreterLoop.h"
#include "bench/ToolkitBench.h"
#include "editor/window/ScriptEditor.h"
#include "platform/files/TextEncoding.h"
#include "script/interpreter/Basic.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(const CBasic& basic)
{
    const auto found = basic.m_Variables.find("i");
    if (basic.m_LastError.kind != BASIC_ERR_NONE || found == basic.m_Variables.end() ||
        found->second.iValue != kLoopPasses + 1) {
        std::fprintf(stderr, "the loop did not run to its end: %s\n", basic.m_LastError.message.c_str());
        std::abort();
    }
}

void Report(benchmark::State& state, std::chrono::nanoseconds spent)
{
    state.counters["ns_per_pass"] =
        static_cast<double>(spent.count()) / (static_cast<double>(state.iterations()) * kLoopPasses);
}

// range(0): 1 with a pump that does nothing, which shows what a pump costs the interpreter itself.
void BM_LoopBare(benchmark::State& state)
{
    CBasic basic;
    std::chrono::nanoseconds spent{0};
    for (auto _ : state) {
        basic.Reset();
        std::string text = kLoopScript;
        const auto start = std::chrono::steady_clock::now();
        basic.Run(text, state.range(0) ? BasicEventPump([] { return false; }) : BasicEventPump(), nullptr, false, false);
        spent += std::chrono::steady_clock::now() - start;
        Check(basic);
    }
    Report(state, spent);
}

void BM_LoopInScriptEditor(benchmark::State& state)
{
    if (!benchsupport::StartToolkit("bench_ScriptEditorRunBench")) {
        state.SkipWithError("no X display");
        return;
    }
    CBasic basic;
    CScriptEditor editor(nullptr);
    editor.m_pBasic = &basic;
    editor.m_strScript = L"x = 0\n";
    std::chrono::nanoseconds spent{0};
    // The runs happen inside the editor's own modal loop, as a user's do.
    wxTheApp->CallAfter([&] {
        editor.ReplaceScriptText(platform::NarrowToWide(kLoopScript));
        // A user clicks Run in a window that has finished showing itself and painting what the
        // last run changed: that painting, done while nothing runs, is no cost of a run.
        const auto settle = [&editor] {
            editor.Update();
            if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
                loop->YieldFor(wxEVT_CATEGORY_ALL);
        };
        editor.OnRunScript();
        for (auto _ : state) {
            settle();
            const auto start = std::chrono::steady_clock::now();
            editor.OnRunScript();
            spent += std::chrono::steady_clock::now() - start;
            Check(basic);
        }
        editor.Close(true);
    });
    editor.DoModal();
    Report(state, spent);
}

BENCHMARK(BM_LoopBare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopInScriptEditor)->Unit(benchmark::kMillisecond);

}  // namespace
