// The cost of one call of a script function and of a library function. Every call builds a
// child interpreter that shares the caller's compiled code; the argument is the number of extra
// lines in the calling script (or in the library), which should not change the cost. A function
// that makes a local variable is timed beside one that makes none, repeated and as the first run
// of a fresh process.
#include "FreshProcess.h"
#include "script/interpreter/Basic.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kCalls = 1000;
// 1 + 2 + ... + kCalls, with each call adding 1.
constexpr int kExpected = kCalls * (kCalls + 1) / 2 + kCalls;

const std::string kLoop = "SETTIMEOUT_MS = -1\nr = 0\nfor i = 1 to " + std::to_string(kCalls) +
                          "\nr = r + plus(i)\nnext i\nend\n";
const std::string kFunction = "function plus(x)\nreturn x + 1\n";
// The same result through a local variable.
const std::string kFunctionWithLocal = "function plus(x)\nt = x * 2\nreturn t - x + 1\n";

// Lines that are never run but travel with every call's copy of the code.
std::string Padding(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "unused" + std::to_string(i) + " = " + std::to_string(i) + " * 2 + 1\n";
    return text;
}

bool RanCorrectly(CBasic& basic, benchmark::State& state)
{
    const auto found = basic.m_Variables.find("r");
    if (basic.m_LastError.kind == BASIC_ERR_NONE && found != basic.m_Variables.end() &&
        found->second.iValue == kExpected)
        return true;
    state.SkipWithError(("run failed: " + basic.m_LastError.message).c_str());
    return false;
}

void Run(CBasic& basic, const std::string& script)
{
    std::string text = script;
    basic.Reset();
    basic.Run(text, nullptr, nullptr, false, false);
}

void ReportPerCall(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kCalls);
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(kCalls), benchmark::Counter::kIsIterationInvariantRate |
                                                                                      benchmark::Counter::kInvert);
}

void TimeScriptCalls(benchmark::State& state, const std::string& function)
{
    const std::string script = kLoop + Padding(static_cast<int>(state.range(0))) + function;
    CBasic basic;
    Run(basic, script);
    if (!RanCorrectly(basic, state))
        return;
    for (auto _ : state)
        Run(basic, script);
    if (RanCorrectly(basic, state))
        ReportPerCall(state);
}

void BM_ScriptFunctionCall(benchmark::State& state) { TimeScriptCalls(state, kFunction); }
BENCHMARK(BM_ScriptFunctionCall)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ScriptFunctionCallWithLocal(benchmark::State& state) { TimeScriptCalls(state, kFunctionWithLocal); }
BENCHMARK(BM_ScriptFunctionCallWithLocal)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

// In a fresh process: the script run three times in one interpreter; the processor time of a call
// in the first run and in the third.
void TimeFirstScriptCalls(benchmark::State& state, const std::string& function)
{
    const std::string script = kLoop + function;
    benchsupport::Figures figures;
    for (auto _ : state) {
        CBasic basic;
        for (int round = 1; round <= 3; ++round) {
            const double start = benchsupport::ProcessCpuMilliseconds();
            Run(basic, script);
            const double spent = benchsupport::ProcessCpuMilliseconds() - start;
            if (!RanCorrectly(basic, state))
                return;
            if (round != 2)
                figures[round == 1 ? "first_ns_per_call" : "third_ns_per_call"] = spent * 1e6 / kCalls;
        }
    }
    benchsupport::ReportToParent(figures);
}

void BM_FirstScriptCallsInFreshProcess(benchmark::State& state) { TimeFirstScriptCalls(state, kFunction); }
BENCHMARK_IN_FRESH_PROCESS(BM_FirstScriptCallsInFreshProcess);

void BM_FirstScriptCallsWithLocalInFreshProcess(benchmark::State& state)
{
    TimeFirstScriptCalls(state, kFunctionWithLocal);
}
BENCHMARK_IN_FRESH_PROCESS(BM_FirstScriptCallsWithLocalInFreshProcess);

// The first run of the calls in a fresh process beside the third, for both functions: the
// median over the processes.
void BM_ScriptFunctionCallFirstInProcess(benchmark::State& state)
{
    std::map<std::string, std::vector<double>> samples;
    for (auto _ : state) {
        for (const char* local : {"", "local_"}) {
            const std::string child = std::string("BM_FirstScriptCalls") + (*local ? "WithLocal" : "") + "InFreshProcess";
            const benchsupport::Figures figures = benchsupport::RunInFreshProcess(child);
            if (figures.size() != 2) {
                state.SkipWithError("the fresh process did not run the calls");
                return;
            }
            for (const auto& [name, value] : figures)
                samples[local + name].push_back(value);
        }
    }
    for (auto& [name, values] : samples) {
        std::sort(values.begin(), values.end());
        state.counters[name] = values[values.size() / 2];
    }
}
BENCHMARK(BM_ScriptFunctionCallFirstInProcess)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_LibraryFunctionCall(benchmark::State& state)
{
    // The library is made as the script editor saves it: from the compile of its text.
    const std::string library = "end\n" + Padding(static_cast<int>(state.range(0))) + kFunction;
    CBasic basic;
    Run(basic, library);
    basic.MakeFunctionLibrary(library);
    basic.m_LibraryTokenizer.CopyTokenList(&basic.m_Tokenizer);

    Run(basic, kLoop);
    if (!RanCorrectly(basic, state))
        return;
    for (auto _ : state)
        Run(basic, kLoop);
    if (RanCorrectly(basic, state))
        ReportPerCall(state);
}
BENCHMARK(BM_LibraryFunctionCall)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
