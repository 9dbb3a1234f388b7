// A counted loop of 1,000,000 passes with integer and float arithmetic, an if and an array
// element assignment, run through the interpreter as the script editor runs it. Reports the
// time of one pass of the loop; bench/compare/loop.yab is the same loop for yabasic.
#include "bench/InterpreterLoop.h"
#include "script/interpreter/Basic.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The values the loop must leave, worked out in C++ with the same 32-bit wrap-around.
struct Expected {
    int x = 0;
    int a8 = 0;
};

Expected Compute()
{
    Expected expected;
    std::uint32_t x = 0;
    for (std::uint32_t i = 1; i <= kLoopPasses; ++i) {
        x += i * 2u;
        if (i % 10 == 8)
            expected.a8 = static_cast<int>(x);
    }
    expected.x = static_cast<int>(x);
    return expected;
}

void Check(const CBasic& basic, const Expected& expected)
{
    const auto value = [&](const char* name) { return basic.m_Variables.at(name); };
    const bool ok = basic.m_LastError.kind == BASIC_ERR_NONE && value("x").iValue == expected.x &&
                    value("f").fValue == 500000.0f && value("a[8]").iValue == expected.a8 &&
                    value("i").iValue == kLoopPasses + 1;
    if (!ok) {
        std::fprintf(stderr, "the loop left wrong values: %s\n", basic.m_LastError.message.c_str());
        std::abort();
    }
}

void BM_InterpreterLoop(benchmark::State& state)
{
    const Expected expected = Compute();
    CBasic basic;
    std::chrono::nanoseconds spent{0};
    for (auto _ : state) {
        basic.Reset();
        std::string text = kLoopScript;
        const auto start = std::chrono::steady_clock::now();
        basic.Run(text, nullptr, nullptr, false, false);
        spent += std::chrono::steady_clock::now() - start;
        Check(basic, expected);
    }
    state.counters["ns_per_pass"] =
        static_cast<double>(spent.count()) / (static_cast<double>(state.iterations()) * kLoopPasses);
}

BENCHMARK(BM_InterpreterLoop)->Unit(benchmark::kMillisecond);

}  // namespace
