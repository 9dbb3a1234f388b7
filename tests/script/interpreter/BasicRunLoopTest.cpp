// The run loop: start and end lines, the run-time limit on an injected clock, break points,
// single steps and resume, terminate requests (also from another thread), exceptions that
// are not script errors, compiled token lists of macro runs, and the global store.
#include "tests/script/BasicTestRun.h"

#include "platform/files/Archive.h"
#include "script/tokens/LineMarkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <new>
#include <stdexcept>
#include <thread>

using basictest::ScriptRun;

namespace {

using Lines = std::vector<std::string>;

TEST(BasicRunLoop, EmptyScriptIsTheLoneMarkerOfLineZero)
{
    ScriptRun run;
    run.Start("");
    EXPECT_EQ(run.m_console.PlainLines(), (Lines{">Script Started", ">Script Ended OK"}));
    EXPECT_EQ(run.m_console.m_lines.front(), ">\a12,01Script Started");
    const auto& tokens = run.m_basic.m_Tokenizer.m_Tokens;
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].type, KW_BREAKPOINT_OFF);
    EXPECT_EQ(tokens[1].value, 0.0);
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE);
    EXPECT_FALSE(run.m_basic.m_bRunning);
}

TEST(BasicRunLoop, ErrorLineCarriesItsColours)
{
    ScriptRun run;
    run.Start("x = 1\ny = 1 / 0");
    EXPECT_EQ(run.m_console.m_lines.back(), ">\a00,04Error on line: 2 - Division by zero: \a08,04<int>1 / <int>0");
}

// ---- Run-time limit ---------------------------------------------------------------------------

TEST(BasicRunLoopLimit, EndsAnEndlessLoopAfterFiveSeconds)
{
    for (const char* script : {"x = 1\nloop: goto loop", "x = 1\ninput"}) {
        ScriptRun run;
        run.m_clock->SetAdvancePerRead(1);
        run.Start(script);
        EXPECT_EQ(run.Kind(), BASIC_ERR_RUNTIME) << script;
        EXPECT_EQ(run.Line(), 2) << script;
        EXPECT_EQ(run.Output().back(),
                  ">Error on line: 2 - Loop Timeout reached 5000 ms (set in SETTIMEOUT_MS) - Infinite Loop?");
    }
}

TEST(BasicRunLoopLimit, SetTimeoutChangesTheLimitOfThisRunOnly)
{
    // The limit is looked at once a pass, and every look takes two milliseconds: 6 seconds.
    const std::string loop = "for i = 1 to 3000\nnext i";
    ScriptRun run;
    run.m_clock->SetAdvancePerRead(2);
    run.Start("SETTIMEOUT_MS = 20000\n" + loop);
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    run.Start(loop);
    EXPECT_EQ(run.Kind(), BASIC_ERR_RUNTIME);
}

TEST(BasicRunLoopLimit, FiresInALoopOfLineMarkersOnly)
{
    ScriptRun run;
    run.m_clock->SetAdvancePerRead(1);
    run.Start("x = 1\nloop:\n\n\n\n\ngoto loop");
    EXPECT_EQ(run.Kind(), BASIC_ERR_RUNTIME);
    EXPECT_EQ(run.PlainMessage(), "Loop Timeout reached 5000 ms (set in SETTIMEOUT_MS) - Infinite Loop?");
}

// Every call's body counts its own five seconds, also where the script lifted its limit, and
// ends there however its loop is spread over lines.
TEST(BasicRunLoopLimit, EndsAnEndlessLoopInAFunctionBody)
{
    struct Case {
        const char* body;
        int line;
    };
    for (const Case& test : {Case{"loop: goto loop", 5}, Case{"x = 1\nloop:\n\n  x = x + 1\n\ngoto loop", 8},
                             Case{"for i = 1 to 2000000000\nnext i", 5}}) {
        ScriptRun run;
        run.m_clock->SetAdvancePerRead(1);
        // Should the limit not fire, the test ends the run all the same.
        run.m_pump = [&run, pumps = 0]() mutable {
            if (++pumps == 100000)
                run.m_basic.Terminate();
            return false;
        };
        run.Start(std::string("SETTIMEOUT_MS = -1\ny = f(1)\nend\nfunction f(n)\n") + test.body + "\nreturn n");
        EXPECT_EQ(run.Kind(), BASIC_ERR_RUNTIME) << test.body;
        EXPECT_EQ(run.PlainMessage(), "Loop Timeout reached 5000 ms (set in SETTIMEOUT_MS) - Infinite Loop?   << f")
            << test.body;
        EXPECT_EQ(run.Line(), test.line) << test.body;
    }
}

TEST(BasicRunLoopLimit, NegativeTimeoutRunsUntilTerminated)
{
    ScriptRun run;
    run.m_clock->SetAdvancePerRead(1000);
    int pumps = 0;
    run.m_pump = [&] {
        if (++pumps == 20000)
            run.m_basic.Terminate();
        return true;
    };
    run.Start("SETTIMEOUT_MS = -1\nloop: goto loop");
    EXPECT_EQ(run.Kind(), BASIC_ERR_SCRIPT);
    EXPECT_EQ(run.Message(), "Script has been terminated");
    EXPECT_EQ(run.Output().back(), ">Error on line: 2 - Script has been terminated");
    EXPECT_EQ(pumps, 20000);
}

TEST(BasicRunLoopPump, AVariableItErasesIsMadeAnew)
{
    ScriptRun run;
    run.m_pump = [&] {
        const auto found = run.m_basic.m_Variables.find("x");
        if (found != run.m_basic.m_Variables.end() && found->second.iValue == 2)
            run.m_basic.m_Variables.erase(found);
        return true;
    };
    run.Start("for i = 1 to 3\n  x = i\nnext i");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("x"), "<int>3");
}

// ---- Terminate ---------------------------------------------------------------------------------

TEST(BasicRunLoopTerminate, RequestFromAnotherThreadStopsTheRun)
{
    ScriptRun run;
    std::promise<void> started;
    std::future<void> running = started.get_future();
    bool signalled = false;
    run.m_pump = [&] {
        if (!signalled) {
            signalled = true;
            started.set_value();
        }
        return true;
    };
    std::thread stopper([&] {
        running.wait();
        run.m_basic.Terminate();
    });
    run.Start("loop: goto loop");
    stopper.join();
    EXPECT_EQ(run.Kind(), BASIC_ERR_SCRIPT);
    EXPECT_EQ(run.Message(), "Script has been terminated");
}

// Statements that work through a large array look at the run's limits as they go: a terminate
// request, a host's stop or the time limit that comes while one is under way ends the run there,
// before the statement is through (its last element is not reached).
TEST(BasicRunLoopTerminate, ALongArrayStatementIsEndedWhileUnderWay)
{
    struct Case {
        const char* statement;
        const char* lastElement;  // the statement's last step writes or erases it
        bool presentWhenThrough;
    };
    const Case cases[] = {
        {"b[] = a[] + 1", "b[100000]", true},
        {"b[] = a[]", "b[100000]", true},
        {"b[] = STR(a[])", "b[100000]", true},
        {"a[] = {}", "a[100000]", false},
    };
    enum class Ending { Limit, Terminate, Stop };
    for (const Case& c : cases) {
        for (const Ending ending : {Ending::Limit, Ending::Terminate, Ending::Stop}) {
            SCOPED_TRACE(c.statement);
            ScriptRun run;
            std::atomic<bool> stop = false;
            run.m_basic.ShareStopRequest(&stop);
            // Whatever comes from outside comes once the statement is under way.
            run.m_pump = [&run, &stop, ending] {
                if (ending != Ending::Limit && run.m_basic.m_Variables.count("go") != 0) {
                    if (ending == Ending::Stop)
                        stop = true;
                    else
                        run.m_basic.Terminate();
                }
                return false;
            };
            // Every look at the clock takes a millisecond; the limit is lifted until the statement.
            run.m_clock->SetAdvancePerRead(1);
            run.Start(std::string("SETTIMEOUT_MS = -1\nfor i = 1 to 100000\n  a[i] = i\nnext i\n") +
                      (ending == Ending::Limit ? "SETTIMEOUT_MS = 5\n" : "go = 1\n") + c.statement);
            EXPECT_EQ(run.Line(), 6);
            EXPECT_EQ(run.PlainMessage(), ending == Ending::Limit
                                              ? "Loop Timeout reached 5 ms (set in SETTIMEOUT_MS) - Infinite Loop?"
                                              : "Script has been terminated");
            EXPECT_EQ(run.Find(c.lastElement) != nullptr, !c.presentWhenThrough) << "the statement went through";
        }
    }
}

TEST(BasicRunLoopTerminate, ChildrenShareTheRequestOfTheirCaller)
{
    CBasic caller;
    CBasic child;
    child.ShareTerminateRequest(caller);
    caller.TerminateFlag()->store(true);
    EXPECT_TRUE(child.IsTerminateRequested());
}

// ---- Exceptions that are not script errors ------------------------------------------------------

TEST(BasicRunLoopExceptions, BecomeScriptErrorsInsteadOfEndingTheProgram)
{
    struct Case {
        BasicEventPump thrower;
        int kind;
        const char* message;
    };
    const Case cases[] = {
        {[]() -> bool { throw std::bad_alloc(); }, BASIC_ERR_RUNTIME,
         "Out of memory - a string or array grew too large?"},
        {[]() -> bool { throw std::length_error("basic_string::_M_create"); }, BASIC_ERR_SCRIPT,
         "Internal error: basic_string::_M_create"},
        {[]() -> bool { throw 7; }, BASIC_ERR_SCRIPT, "Internal error"},
    };
    for (const auto& [thrower, kind, message] : cases) {
        ScriptRun run;
        run.m_pump = thrower;
        run.Start("x = 1");
        EXPECT_EQ(run.Kind(), kind);
        EXPECT_EQ(run.Message(), message);
        EXPECT_EQ(run.Output().back(), std::string(">Error on line: 1 - ") + message);
        EXPECT_FALSE(run.m_basic.m_bRunning);
    }
}

// ---- Break points, single steps, resume ---------------------------------------------------------

TEST(BasicRunLoopPause, BreakPointPausesBeforeItsLineAndResumeRunsIt)
{
    ScriptRun run;
    run.Start("x = 1\ny = 2\nz = 3\nw = 4", {2});
    EXPECT_EQ(run.Kind(), BASIC_BREAK_POINT);
    EXPECT_EQ(run.m_basic.m_nErrorLine, 3);
    EXPECT_EQ(run.m_basic.m_nErrorValue, -1);
    EXPECT_EQ(run.m_console.m_status, "\a00,04 Break Point on line: 3 ");
    EXPECT_EQ(run.Typed("y"), "<int>2");
    EXPECT_EQ(run.Find("z"), nullptr);
    EXPECT_FALSE(run.m_basic.m_bRunning);

    run.Resume();
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE);
    EXPECT_EQ(run.Typed("w"), "<int>4");
    EXPECT_EQ(run.m_console.PlainLines(), (Lines{">Script Started", ">Script Ended OK"}));
}

TEST(BasicRunLoopPause, BreakPointInALoopPausesOnEveryPass)
{
    ScriptRun run;
    run.Start("for i = 1 to 3\nx = i\nnext i", {1});
    std::vector<std::string> seen;
    while (run.Kind() == BASIC_BREAK_POINT) {
        seen.push_back(run.Typed("x"));
        run.Resume();
    }
    EXPECT_EQ(seen, (Lines{"missing", "<int>1", "<int>2"}));
    EXPECT_EQ(run.Typed("x"), "<int>3");
}

TEST(BasicRunLoopPause, BreakPointsChangedWhilePausedTakeEffect)
{
    ScriptRun run;
    run.Start("a = 1\nb = 2\nc = 3\nd = 4", {0});
    EXPECT_EQ(run.m_basic.m_nErrorLine, 1);
    run.m_breakLines = {3};
    run.Resume();
    EXPECT_EQ(run.Kind(), BASIC_BREAK_POINT);
    EXPECT_EQ(run.m_basic.m_nErrorLine, 4);
    EXPECT_EQ(run.Typed("c"), "<int>3");
}

TEST(BasicRunLoopPause, SingleStepsPauseOnLinesWithStatementsOnly)
{
    ScriptRun run;
    run.Start("x = 1\n\n// a note\n   \ny = 2\nz = 3", {}, true);
    std::vector<int> pauses;
    while (run.Kind() == BASIC_STEP_POINT) {
        pauses.push_back(run.m_basic.m_nErrorLine);
        EXPECT_EQ(run.m_console.m_status, "\a00,04 Step Debug paused on line: " + std::to_string(pauses.back()) + " ");
        run.Resume(true);
    }
    EXPECT_EQ(pauses, (std::vector<int>{1, 5, 6}));
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE);
    EXPECT_EQ(run.Typed("z"), "<int>3");
}

TEST(BasicRunLoopPause, ContinueAfterAStepRunsToTheEnd)
{
    ScriptRun run;
    run.Start("x = 1\ny = 2", {}, true);
    EXPECT_EQ(run.Kind(), BASIC_STEP_POINT);
    run.Resume(false);
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE);
    EXPECT_EQ(run.Typed("y"), "<int>2");
}

TEST(BasicRunLoopPause, ResumingARunThatDidNotPauseDoesNothing)
{
    for (const char* script : {"x = 1", "x = 1 / 0"}) {
        ScriptRun run;
        run.Start(script);
        const Lines before = run.m_console.m_lines;
        const int kind = run.Kind();
        run.Resume();
        EXPECT_EQ(run.m_console.m_lines, before) << script;
        EXPECT_EQ(run.Kind(), kind) << script;
    }
}

TEST(BasicRunLoopPause, RestartAtLineStopsBeforeTheLinesFirstStatement)
{
    ScriptRun run;
    run.Start("a = 1\nb = 2\nc = 3");
    run.m_basic.RestartAtLine(2);
    EXPECT_EQ(run.m_basic.m_Tokenizer.m_nLine, 2);
    EXPECT_EQ(run.m_basic.m_Tokenizer.Next(), TT_WORD);
    EXPECT_EQ(run.m_basic.m_Tokenizer.m_strToken, "b");
}

// ---- Macro runs ------------------------------------------------------------------------------------

TEST(BasicRunCompiled, IgnoresBreakPointMarkersOfTheStoredList)
{
    // The list as a macro file keeps it: compiled with break points, stored and loaded again.
    const std::string text = "x = 1\ny = x + 1";
    CBasicTokenizer compiled;
    compiled.Compile(InsertLineMarkers(text, {0, 1}));
    platform::Archive stored;
    compiled.SerializeTokens(stored);
    platform::Archive loading(stored.Bytes(), "settings.ini");
    CBasicTokenizer cache;
    cache.SerializeTokens(loading);
    ScriptRun run;
    run.m_basic.Reset();
    std::string source = text;
    run.m_basic.RunCompiled(&cache, source);
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("y"), "<int>2");
    EXPECT_EQ(cache.m_Tokens[0].type, KW_BREAKPOINT_ON);
}

TEST(BasicRunCompiled, CompilesTheTextWhenNoListWasStored)
{
    CBasicTokenizer empty;
    CBasic basic;
    std::string source = "x = 6 * 7";
    basic.RunCompiled(&empty, source);
    EXPECT_EQ(basic.m_LastError.kind, BASIC_ERR_NONE);
    EXPECT_EQ(basic.m_Variables.at("x").iValue, 42);
    EXPECT_EQ(source.substr(0, 9), "bRkPtN 0 ");
}

// ---- Global store ----------------------------------------------------------------------------------

TEST(BasicRunLoopGlobals, LiveFromRunToRunUntilEmptied)
{
    ScriptRun run;
    run.Start("GLBcount = 5\nGLBname = 'n'\nGLB = 1\nGLBlist[2] = 7");
    EXPECT_EQ(run.m_basic.m_GlobalStore.size(), 3u);
    EXPECT_EQ(run.m_basic.m_GlobalStore.count("GLB"), 0u);

    run.Start("x = GLBcount + GLBlist[2]\nGLBcount = 0");
    EXPECT_EQ(run.Typed("x"), "<int>12");
    EXPECT_EQ(run.m_basic.m_GlobalStore.count("GLBcount"), 0u);

    run.Start("y = GLBcount");
    EXPECT_EQ(run.Typed("y"), "<int>0");
    EXPECT_EQ(run.m_basic.m_nWarnings, 0);

    run.m_basic.ClearGlobals();
    EXPECT_TRUE(run.m_basic.m_GlobalStore.empty());
    const _Variable* name = run.Find("GLBname");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->FormatTyped(), "<string>''");
    EXPECT_FALSE(name->bInitialised);
}

TEST(BasicRunLoopGlobals, AFailedRunStoresNothing)
{
    ScriptRun run;
    run.Start("GLBx = 1\nGLBx = 2 / 0");
    EXPECT_TRUE(run.m_basic.m_GlobalStore.empty());
}

}  // namespace
