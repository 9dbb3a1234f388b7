// Compiling a 10,000-line script, and reading its compiled list as the interpreter does.
#include "platform/files/Archive.h"
#include "script/tokens/BasicTokenizer.h"
#include "script/tokens/LineMarkers.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kLines = 10000;

// One block of a typical macro script and the number of list tokens each block gives
// besides the line markers, their numbers and the line ends.
const char* const kBlock[] = {
    "#define LIMIT 100",
    "// scan the pads and send the colours",
    "total = 0",
    "for k = 1 to LIMIT",
    "    value = (k * 3 + 0x1F) % 127",
    "    if value >= 64 then",
    R"(        name = "pad " + k + "\t" + _R"c:\pads\new")",
    "        SendMIDI(144, k, value); total = total + value",
    "    else",
    "        println \"low: \" + value / 2.5",
    "    endif",
    "next",
    "/* a block comment */ gosub report",
    "",
    "report: print \"total\", total <> 0, total << 1",
    "return",
};
constexpr int kBlockLines = std::size(kBlock);
constexpr int kBlockTokens = 74;
static_assert(kLines % kBlockLines == 0);

// Per line a marker and its number, a line end between lines, and the two closing EOFs.
constexpr int kExpectedTokens = kLines / kBlockLines * kBlockTokens + 2 * kLines + (kLines - 1) + 2;

const std::string& MarkedScript()
{
    static const std::string marked = [] {
        std::string text;
        for (int line = 0; line < kLines; ++line) {
            if (line > 0)
                text += '\n';
            text += kBlock[line % kBlockLines];
        }
        return InsertLineMarkers(text, {});
    }();
    return marked;
}

bool HasExpectedList(const CBasicTokenizer& tokenizer, benchmark::State& state)
{
    const auto count = static_cast<int>(tokenizer.m_Tokens.size());
    if (count == kExpectedTokens && tokenizer.m_Tokens.back().line == kLines)
        return true;
    state.SkipWithError(("compiled " + std::to_string(count) + " tokens, expected " +
                         std::to_string(kExpectedTokens)).c_str());
    return false;
}

void BM_CompileScript(benchmark::State& state)
{
    const std::string& script = MarkedScript();
    CBasicTokenizer tokenizer;
    tokenizer.Compile(script);
    if (!HasExpectedList(tokenizer, state))
        return;
    for (auto _ : state) {
        tokenizer.Compile(script);
        benchmark::DoNotOptimize(tokenizer.m_Tokens.data());
    }
    state.counters["tokens/s"] = benchmark::Counter(
        static_cast<double>(kExpectedTokens) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(kLines) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompileScript)->Unit(benchmark::kMillisecond);

// The interpreter's hot loop: every token served from the list, line ends skipped.
void BM_ReadCompiledList(benchmark::State& state)
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile(MarkedScript());
    if (!HasExpectedList(tokenizer, state))
        return;
    const int lineEnds = kLines - 1;
    for (auto _ : state) {
        tokenizer.Rewind();
        int served = 0;
        double sum = 0;
        while (tokenizer.Next() != TT_EOF) {
            ++served;
            sum += tokenizer.m_dValue + tokenizer.m_nLine;
        }
        benchmark::DoNotOptimize(sum);
        if (served != kExpectedTokens - lineEnds - 2) {
            state.SkipWithError("served a different number of tokens");
            return;
        }
    }
    state.counters["tokens/s"] = benchmark::Counter(
        static_cast<double>(kExpectedTokens - lineEnds - 2) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadCompiledList)->Unit(benchmark::kMicrosecond);

// Storing and loading the list, as saving and opening the macro set does.
void BM_StoreAndLoadList(benchmark::State& state)
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile(MarkedScript());
    if (!HasExpectedList(tokenizer, state))
        return;
    CBasicTokenizer loaded;
    for (auto _ : state) {
        platform::Archive out;
        tokenizer.SerializeTokens(out);
        platform::Archive in(out.Bytes(), "bench");
        loaded.SerializeTokens(in);
    }
    if (loaded.m_Tokens.size() != tokenizer.m_Tokens.size())
        state.SkipWithError("the loaded list differs");
    state.counters["tokens/s"] = benchmark::Counter(
        static_cast<double>(kExpectedTokens) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StoreAndLoadList)->Unit(benchmark::kMillisecond);

}  // namespace
