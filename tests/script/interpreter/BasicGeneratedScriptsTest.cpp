// Generated scripts run with the interpreter's fast paths (compiled expressions and assignments,
// remembered variables, words and branches, kept children) and again on the plain path: the
// console, the error with its line, the warnings and every variable, constant and global must
// come out the same. Some scripts run in the debugger: they pause at break points or at every
// statement and are resumed, and the pauses must come at the same lines both ways. The seeds are
// fixed, so a failure names the script that shows it. They run in blocks, each a test of its own
// that runs beside the others. More scripts can be run by hand: PADWRIGHT_GENERATED_SCRIPTS sets
// how many in all, PADWRIGHT_FIRST_SEED the first seed.
#include "script/interpreter/BasicNumbers.h"
#include "tests/script/BasicTestRun.h"
#include "tests/script/interpreter/ScriptGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using basictest::ScriptGenerator;
using basictest::ScriptRun;

namespace {

constexpr std::uint32_t kScriptsPerRun = 3000;
// A block of them takes seconds, where all at once took two minutes on a busy machine.
constexpr std::uint32_t kBlocks = 6;
// A run in the debugger is resumed this often at most; a long one is compared up to there.
constexpr int kMaxResumes = 60;

std::uint32_t FromEnvironment(const char* name, std::uint32_t fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : fallback;
}

// Every field of a value, the bits of its float included: 0.0 and -0.0 differ here.
std::string Exact(const _Variable& value)
{
    std::ostringstream out;
    out << value.type << "/" << std::bit_cast<std::uint32_t>(value.fValue) << "/" << value.iValue << "/"
        << int(value.bInitialised) << "/" << value.text;
    return out.str();
}

template <typename Table>
std::vector<std::string> SortedEntries(const Table& table)
{
    std::vector<std::string> entries;
    for (const auto& [name, value] : table)
        entries.push_back(std::string(name) + "=" + Exact(value));
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Everything a run leaves that a user or a host can see.
std::vector<std::string> Outcome(const ScriptRun& run)
{
    const CBasic& basic = run.m_basic;
    std::vector<std::string> outcome = run.m_console.m_lines;
    outcome.push_back("status " + run.m_console.m_status);
    std::ostringstream record;
    record << "error " << basic.m_LastError.kind << " " << basic.m_LastError.line << " " << basic.m_LastError.value
           << " " << basic.m_LastError.message << " | " << basic.m_nErrorLine << " " << basic.m_nErrorValue
           << " warnings " << basic.m_nWarnings << " midi " << basic.m_nMIDIValue << " output " << basic.m_strOutput;
    outcome.push_back(record.str());
    for (const std::string& entry : SortedEntries(basic.m_Variables))
        outcome.push_back("var " + entry);
    for (const std::string& entry : SortedEntries(basic.m_Constants))
        outcome.push_back("const " + entry);
    for (const std::string& entry : SortedEntries(basic.m_GlobalStore))
        outcome.push_back("global " + entry);
    return outcome;
}

// The first lines where the outcomes part, with the line before them.
std::string Difference(const std::vector<std::string>& fast, const std::vector<std::string>& plain)
{
    std::size_t from = 0;
    while (from < fast.size() && from < plain.size() && fast[from] == plain[from])
        ++from;
    std::string shown;
    for (std::size_t i = from == 0 ? 0 : from - 1; i < from + 4; ++i) {
        shown += "fast:  " + (i < fast.size() ? RecordingConsole::StripColours(fast[i]) : "(end)") + "\n";
        shown += "plain: " + (i < plain.size() ? RecordingConsole::StripColours(plain[i]) : "(end)") + "\n";
    }
    return shown;
}

// How the script of a seed runs: most straight through, one in eight with two break points, one
// in sixty-four a statement at a time.
struct Debugging {
    std::vector<int> breakLines;
    bool step = false;
};

Debugging DebuggingFor(std::uint32_t seed, const std::string& script)
{
    Debugging debugging;
    const auto lines = static_cast<std::uint32_t>(std::count(script.begin(), script.end(), '\n'));
    if (seed % 64 == 3)
        debugging.step = true;
    else if (seed % 8 == 1)
        debugging.breakLines = {static_cast<int>(seed / 4 % lines), static_cast<int>(seed / 7 % lines)};
    return debugging;
}

// Runs the script, resuming after every pause, and gives the lines of the pauses followed by the
// outcome.
std::vector<std::string> RunAndResume(ScriptRun& run, const std::string& script, const Debugging& debugging)
{
    run.m_console.m_lines.clear();
    run.Start(script, debugging.breakLines, debugging.step);
    std::vector<std::string> pauses;
    for (int resumes = 0; resumes < kMaxResumes && run.Kind() >= BASIC_BREAK_POINT; ++resumes) {
        pauses.push_back("pause " + std::to_string(run.Kind()) + " at " + std::to_string(run.m_basic.m_nErrorLine));
        run.Resume(debugging.step);
    }
    const std::vector<std::string> outcome = Outcome(run);
    pauses.insert(pauses.end(), outcome.begin(), outcome.end());
    return pauses;
}

// The host function the scripts call, as a host's are called: after it the run can no longer
// trust where it found its variables. Its sum wraps as the script's own + does.
void HostAdd(std::string, _Variable* result, _Variable* first, _Variable* second, _Variable*, _Variable*, CBasic*)
{
    *result = _Variable();
    result->iValue = scriptmath::WrapAdd(first->GetInt(), second->GetInt());
    result->bInitialised = 1;
}

void InstallLibrary(CBasic& basic)
{
    const std::string source = ScriptGenerator::LibrarySource();
    std::string text = source;
    basic.Reset();
    basic.Run(text, nullptr, nullptr, false, false);
    basic.MakeFunctionLibrary(source);
    basic.m_LibraryTokenizer.CopyTokenList(&basic.m_Tokenizer);
    basic.AddFunction("HostAdd", 2, HostAdd);
}

// One of the blocks the scripts run in, the first numbered 1.
struct Block {
    std::uint32_t number;
};

void PrintTo(const Block& block, std::ostream* out)
{
    *out << "block " << block.number << " of " << kBlocks;
}

class BasicGeneratedScripts : public testing::TestWithParam<Block> {};

TEST_P(BasicGeneratedScripts, RunTheSameOnTheFastPathsAndThePlainPath)
{
    const std::uint64_t scripts = FromEnvironment("PADWRIGHT_GENERATED_SCRIPTS", kScriptsPerRun);
    const std::uint32_t firstOfAll = FromEnvironment("PADWRIGHT_FIRST_SEED", 1);
    // The seed that starts the block of the number given, and so ends the one before.
    const auto start = [&](std::uint32_t block) {
        return firstOfAll + static_cast<std::uint32_t>(scripts * (block - 1) / kBlocks);
    };
    const std::uint32_t first = start(GetParam().number);
    const std::uint32_t end = start(GetParam().number + 1);
    // Both interpreters live through all the scripts of the block, as the editor's and the
    // engine's do: what one run leaves behind (a kept child, remembered words) meets the next.
    ScriptRun fast;
    ScriptRun plain;
    plain.m_basic.m_bPlainPath = true;
    // A script that would run for ever is ended by a terminate request at the same statement both
    // ways: the pump comes after the same statements on both paths.
    for (ScriptRun* run : {&fast, &plain}) {
        run->m_pump = [run, pumps = 0]() mutable {
            if (++pumps % 20000 == 0)
                run->m_basic.Terminate();
            return false;
        };
    }
    InstallLibrary(fast.m_basic);
    InstallLibrary(plain.m_basic);
    int failures = 0;
    for (std::uint32_t seed = first; seed < end && failures < 5; ++seed) {
        const std::string script = ScriptGenerator(seed).Program();
        const Debugging debugging = DebuggingFor(seed, script);
        // A script without globals starts without the ones earlier scripts left: its calls of
        // plain values then take their arguments into the places the last call left.
        if (script.find("GLB") == std::string::npos) {
            plain.m_basic.ClearGlobals();
            fast.m_basic.ClearGlobals();
        }
        // The second run of the same script finds what the first one kept (globals among them).
        for (int repeat = 0; repeat < 2; ++repeat) {
            const std::vector<std::string> expected = RunAndResume(plain, script, debugging);
            const std::vector<std::string> got = RunAndResume(fast, script, debugging);
            if (got == expected)
                continue;
            ++failures;
            ADD_FAILURE() << "seed " << seed << ", run " << repeat + 1 << "\n"
                          << script << "\n" << Difference(got, expected);
            break;
        }
    }
}

std::vector<Block> Blocks()
{
    std::vector<Block> blocks;
    for (std::uint32_t number = 1; number <= kBlocks; ++number)
        blocks.push_back({number});
    return blocks;
}

INSTANTIATE_TEST_SUITE_P(Seeds, BasicGeneratedScripts, testing::ValuesIn(Blocks()));

}  // namespace
