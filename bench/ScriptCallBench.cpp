// The cost of one call of a script function and of a library function. Every call builds a
// child interpreter that shares the caller's compiled code; the argument is the number of extra
// lines in the calling script (or in the library), which should not change the cost.
#include "script/interpreter/Basic.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kCalls = 1000;
// 1 + 2 + ... + kCalls, with each call adding 1.
constexpr int kExpected = kCalls * (kCalls + 1) / 2 + kCalls;

const std::string kLoop = "SETTIMEOUT_MS = -1\nr = 0\nfor i = 1 to " + std::to_string(kCalls) +
                          "\nr = r + plus(i)\nnext i\nend\n";
const std::string kFunction = "function plus(x)\nreturn x + 1\n";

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

void BM_ScriptFunctionCall(benchmark::State& state)
{
    const std::string script = kLoop + Padding(static_cast<int>(state.range(0))) + kFunction;
    CBasic basic;
    Run(basic, script);
    if (!RanCorrectly(basic, state))
        return;
    for (auto _ : state)
        Run(basic, script);
    if (RanCorrectly(basic, state))
        ReportPerCall(state);
}
BENCHMARK(BM_ScriptFunctionCall)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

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
