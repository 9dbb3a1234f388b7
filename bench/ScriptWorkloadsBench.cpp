// Three script workloads besides the plain loop of InterpreterLoopBench: recursive calls of a
// small function, string building with Mid and Length, and filling and summing a large array.
// Each runs as the script editor runs a script; bench/compare/ holds the same programs for
// yabasic. The arrays run at three sizes, so that the cost per element shows whether it stays
// flat as the array grows.
#include "script/interpreter/Basic.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <time.h>

namespace {

// fib(10) makes 177 calls and nests ten deep, the deepest a call may go.
constexpr int kFibRounds = 848;
constexpr int kCallsPerFib = 177;

const std::string kFib = "SETTIMEOUT_MS = -1\n"
                         "r = 0\n"
                         "for k = 1 to " + std::to_string(kFibRounds) + "\n"
                         "  r = r + fib(10)\n"
                         "next k\n"
                         "end\n"
                         "function fib(n)\n"
                         "if n < 2 then\n"
                         "  return n\n"
                         "endif\n"
                         "return fib(n - 1) + fib(n - 2)\n";

constexpr int kConcatenations = 10000;

const std::string kStrings = "SETTIMEOUT_MS = -1\n"
                             "s = \"\"\n"
                             "n = 0\n"
                             "for i = 1 to " + std::to_string(kConcatenations) + "\n"
                             "  s = s + Mid(\"abcdefghij\", i % 10, 1)\n"
                             "  n = n + Length(s)\n"
                             "next i\n";

std::string ArrayScript(int elements)
{
    const std::string last = std::to_string(elements - 1);
    return "SETTIMEOUT_MS = -1\n"
           "for i = 0 to " + last + "\n"
           "  a[i] = i\n"
           "next i\n"
           "sum = 0\n"
           "for i = 0 to " + last + "\n"
           "  sum = sum + a[i]\n"
           "next i\n";
}

const _Variable& Value(const CBasic& basic, const char* name)
{
    const auto found = basic.m_Variables.find(name);
    if (basic.m_LastError.kind != BASIC_ERR_NONE || found == basic.m_Variables.end()) {
        std::fprintf(stderr, "the run failed: %s\n", basic.m_LastError.message.c_str());
        std::abort();
    }
    return found->second;
}

void Require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "the workload left a wrong %s\n", what);
        std::abort();
    }
}

// The processor time of this thread: on a machine busy with other work, wall time would
// count the time the run waited for a processor.
std::chrono::nanoseconds ThreadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Runs the script once per iteration on a fresh variable table; the processor time of the
// runs alone.
template <typename Check>
std::chrono::nanoseconds RunScript(benchmark::State& state, CBasic& basic, const std::string& script, Check check)
{
    std::chrono::nanoseconds spent{0};
    for (auto _ : state) {
        basic.Reset();
        std::string text = script;
        const auto start = ThreadTime();
        basic.Run(text, nullptr, nullptr, false, false);
        spent += ThreadTime() - start;
        check(basic);
    }
    return spent;
}

double PerItem(const benchmark::State& state, std::chrono::nanoseconds spent, double items)
{
    return static_cast<double>(spent.count()) / (static_cast<double>(state.iterations()) * items);
}

int Fib(int n) { return n < 2 ? n : Fib(n - 1) + Fib(n - 2); }

void BM_RecursiveCalls(benchmark::State& state)
{
    CBasic basic;
    const auto spent = RunScript(state, basic, kFib, [](const CBasic& run) {
        Require(Value(run, "r").iValue == kFibRounds * Fib(10), "sum of fib(10)");
    });
    state.counters["ns_per_call"] = PerItem(state, spent, double(kFibRounds) * kCallsPerFib);
}
BENCHMARK(BM_RecursiveCalls)->Unit(benchmark::kMillisecond);

void BM_StringConcatenation(benchmark::State& state)
{
    CBasic basic;
    const auto spent = RunScript(state, basic, kStrings, [](const CBasic& run) {
        Require(Value(run, "s").text.size() == kConcatenations, "text length");
        Require(Value(run, "n").iValue == kConcatenations * (kConcatenations + 1) / 2, "sum of lengths");
    });
    state.counters["ms_per_run"] = PerItem(state, spent, 1e6);
}
BENCHMARK(BM_StringConcatenation)->Unit(benchmark::kMillisecond);

void BM_ArrayFillAndSum(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    CBasic basic;
    const auto spent = RunScript(state, basic, ArrayScript(elements), [elements](const CBasic& run) {
        // The sum wraps around at 32 bits as the interpreter's integers do.
        std::uint32_t expected = 0;
        for (int i = 0; i < elements; ++i)
            expected += static_cast<std::uint32_t>(i);
        Require(Value(run, "sum").iValue == static_cast<int>(expected), "sum");
    });
    state.counters["ns_per_element"] = PerItem(state, spent, elements);
    state.counters["ms_per_run"] = PerItem(state, spent, 1e6);
}
BENCHMARK(BM_ArrayFillAndSum)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
