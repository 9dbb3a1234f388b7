// Runs that ask for ever more memory, each in a child process under an address-space limit: a
// failed allocation ends the run with a run-time error and leaves the program, the interpreter
// and the debugger's view of the variables working, and no part of a result that was being
// stored; a terminate request that the script editor's pump hands over while statements copy
// long texts ends the run at once. And, in this process, a run after one that made millions of
// variables keeps no room that was made for them, nor the variables of its functions.
#include "tests/script/BasicTestRun.h"
#include "tests/support/LimitedChild.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

using basictest::ScriptRun;

namespace {

constexpr std::uint64_t kRoom = std::uint64_t{1} << 29;
constexpr unsigned kChildSeconds = 120;

// Doubles a string with no time limit: 64 MB once "big" shows, beyond the memory there is two
// passes later.
constexpr char kDoubling[] = "SETTIMEOUT_MS = -1\n"
                             "s = 'xxxxxxxxxxxxxxxx'\n"
                             "for i = 1 to 60\n"
                             "  s = s + s\n"
                             "  if i == 22 then\n"
                             "    println 'big'\n"
                             "  endif\n"
                             "next i\n";

std::string Ending(const ScriptRun& run)
{
    return std::to_string(run.Kind()) + " on line " + std::to_string(run.Line()) + ": " + run.PlainMessage();
}

TEST(BasicRunLoopMemory, RunningOutIsARunTimeErrorAndNothingElseGoes)
{
    testsupport::ExpectInLimitedChild(kRoom, kChildSeconds, []() -> std::string {
        ScriptRun run;
        run.Start(kDoubling);
        if (run.Kind() != BASIC_ERR_RUNTIME || run.Line() != 4 ||
            run.Message() != "Out of memory - a string or array grew too large?")
            return "the run ended with " + Ending(run);
        // The view shows the beginning of the long string without converting all of it.
        std::vector<std::wstring> rows;
        run.m_basic.FillVariableForDisplay(&rows);
        const std::wstring shown = L"s|string|\"" + std::wstring(60, L'x') + L"...\"";
        if (std::find(rows.begin(), rows.end(), shown) == rows.end())
            return "the view does not show s";
        run.Start("x = 1");
        if (run.Typed("x") != "<int>1")
            return "the next run ended with " + Ending(run);
        return "";
    });
}

// Each pass asks for the square of what the text holds: the third asks for more than any
// machine has, which fails as it is asked for, before anything is built.
TEST(BasicRunLoopMemory, AResultTooLargeToMakeEndsTheRunAtOnce)
{
    testsupport::ExpectInLimitedChild(kRoom, kChildSeconds, []() -> std::string {
        ScriptRun run;
        run.Start("SETTIMEOUT_MS = -1\ns = '" + std::string(72, 'a') +
                  "'\nfor i = 1 to 10\n  s = Replace(s, 'a', s)\nnext i\n");
        if (run.Kind() != BASIC_ERR_RUNTIME || run.Line() != 4 ||
            run.Message() != "Out of memory - a string or array grew too large?")
            return "the run ended with " + Ending(run);
        if (run.Typed("i") != "<int>3")
            return "the run failed at pass " + run.Typed("i");
        return "";
    });
}

// 2^24 tokens "a" make elements of some 800 MB, more than there is room for: memory runs out while
// Tokenize stores them, mostly as a new page of elements makes room for texts. The call takes
// back what it stored, and the element whose room could not be made is not there either.
TEST(BasicRunLoopMemory, RunningOutWhileTokenizeStoresLeavesNoElement)
{
    testsupport::ExpectInLimitedChild(kRoom, kChildSeconds, []() -> std::string {
        ScriptRun run;
        run.Start("SETTIMEOUT_MS = -1\ns = 'a,'\nfor i = 1 to 24\n  s = s + s\nnext i\nr[] = Tokenize(s, ',', -1)\n");
        if (run.Kind() != BASIC_ERR_RUNTIME || run.Line() != 6 ||
            run.Message() != "Out of memory - a string or array grew too large?")
            return "the run ended with " + Ending(run);
        for (const auto& [name, value] : run.m_basic.m_Variables) {
            if (name.rfind("_TEMP_", 0) == 0 || name.rfind("r[", 0) == 0)
                return "the run left " + name + " = " + value.FormatTyped();
        }
        return "";
    });
}

// The bytes of the blocks the allocator has handed out and not had back.
std::size_t AllocatedBytes()
{
    const struct mallinfo2 allocator = mallinfo2();
    return allocator.uordblks + allocator.hblkhd;
}

// Runs that leave millions of values behind, each with the variable that shows it ran to its end.
// Elements of two dimensions are variables by name: 2^20 of them make the table's hash map 8 MB
// of buckets or more. A function's variables stay with the child it ran in, kept for the next call.
TEST(BasicRunLoopMemory, TheRunAfterOneWithMillionsOfVariablesKeepsNoRoomForThem)
{
    if (!testsupport::kAllocatesOnTheHeap)
        GTEST_SKIP() << "the sanitizers' allocator does not tell what it handed out";
    const struct {
        const char* script;
        const char* last;
        const char* lastValue;
    } runs[] = {
        {"SETTIMEOUT_MS = -1\nfor i = 0 to 1048575\n  b[i][0] = i\nnext i\n", "b[1048575][0]", "<int>1048575"},
        {"x = f()\nend\nfunction f()\nSETTIMEOUT_MS = -1\nfor i = 0 to 1048575\n  b[i] = i\nnext i\nreturn i\n", "x",
         "<int>1048576"},
    };
    for (const auto& large : runs) {
        SCOPED_TRACE(large.script);
        ScriptRun run;
        run.Start("x = 1");
        const std::size_t before = AllocatedBytes();
        run.Start(large.script);
        ASSERT_EQ(run.Typed(large.last), large.lastValue) << run.Message();
        run.Start("x = 1");
        EXPECT_LT(AllocatedBytes(), before + (std::size_t{2} << 20));
    }
}

// A console that takes the user's click on Terminate as soon as "big" shows; the click reaches
// the interpreter the next time the run lets the editor's events in (its pump).
class ClickingConsole final : public platform::OutputConsole {
public:
    bool IsAlive() const override { return true; }
    void AddText(std::wstring text, bool) override
    {
        if (text == L"big" && !clickedAt)
            clickedAt = std::chrono::steady_clock::now();
    }
    void SetStatusText(std::wstring) override {}

    std::optional<std::chrono::steady_clock::time_point> clickedAt;
};

TEST(BasicRunLoopMemory, TerminateFromTheEditorEndsARunThatCopiesLongTexts)
{
    testsupport::ExpectInLimitedChild(kRoom, kChildSeconds, []() -> std::string {
        ScriptRun run;
        ClickingConsole console;
        run.m_basic.m_pOutputWnd = &console;
        run.m_pump = [&] {
            if (console.clickedAt)
                run.m_basic.Terminate();
            return true;
        };
        run.Start(kDoubling);
        if (run.Message() != "Script has been terminated")
            return "the run ended with " + Ending(run);
        if (!console.clickedAt || std::chrono::steady_clock::now() - *console.clickedAt > std::chrono::seconds(20))
            return "the run went on long after Terminate";
        return "";
    });
}

}  // namespace
