// Calls of script, library and host functions: argument lists and their messages, the nesting
// limit, what a child interpreter receives and hands back (arrays, globals, results), pauses
// and errors inside calls, and the host-function table.
#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

using basictest::ScriptRun;

namespace {

// Makes the library the way the script editor saves it: a run of its text, then the library
// from that compile.
void InstallLibrary(CBasic& basic, const std::string& source)
{
    std::string text = source;
    basic.Reset();
    basic.Run(text, nullptr, nullptr, false, false);
    ASSERT_EQ(basic.m_LastError.kind, BASIC_ERR_NONE) << basic.m_LastError.message;
    basic.MakeFunctionLibrary(source);
    basic.m_LibraryTokenizer.CopyTokenList(&basic.m_Tokenizer);
}

struct CallFailure {
    const char* script;
    int line;
    const char* message;  // the start of the message, without colour escapes
};

void PrintTo(const CallFailure& c, std::ostream* os) { *os << c.script; }

class BasicCallFailure : public ::testing::TestWithParam<CallFailure> {};

TEST_P(BasicCallFailure, EndsTheRun)
{
    ScriptRun run;
    run.Start(GetParam().script);
    EXPECT_EQ(run.Kind(), BASIC_ERR_SCRIPT);
    EXPECT_EQ(run.Line(), GetParam().line);
    EXPECT_EQ(run.PlainMessage().rfind(GetParam().message, 0), 0u) << run.PlainMessage();
}

const CallFailure kCallFailures[] = {
    {"x = f 1\nend\nfunction f(a)\nreturn a", 1, "Expecting '(' in function call: 'f( '"},
    {"x = f(1\ny = 2\nend\nfunction f(a)\nreturn a", 1, "Expecting closing ')' for functionEOL"},
    {"x = f(1 2)\nend\nfunction f(a)\nreturn a", 1, "Expecting closing ')' for function2.000000"},
    {"x = f(1, 2, 3)\nend\nfunction f(a, b)\nreturn a", 1, "Too many arguments, function: 'f' expects 2 arguments"},
    {"x = f(1,2,3,4,5,6,7,8,9,10)\nend\nfunction f(a,b,c,d,e,g,h,i,j)\nreturn a", 1,
     "Too many arguments in function!"},
    {"x = f({1}, {2})\nend\nfunction f(a, b)\nreturn 1", 1,
     "Too many implicit array initializations in argument of function: 'f'"},
    // Ten nested calls work, the eleventh fails and the error reaches the top.
    {"x = down(1)\nend\nfunction down(n)\nif n == 11 then\nreturn n\nendif\nreturn down(n + 1)", 7,
     "Unsafe Nested Recursion - aborting"},
};
INSTANTIATE_TEST_SUITE_P(Calls, BasicCallFailure, ::testing::ValuesIn(kCallFailures));

TEST(BasicScriptFunctions, TenNestedCallsWork)
{
    ScriptRun run;
    run.Start("x = down(1)\nend\nfunction down(n)\nif n == 10 then\nreturn n\nendif\nreturn down(n + 1)");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("x"), "<int>10");
}

TEST(BasicScriptFunctions, ArgumentListsAndTheirWarnings)
{
    ScriptRun run;
    run.Start("a = none()\nb = pair(1, 2,)\nc = pair(5)\nd = nine(1,2,3,4,5,6,7,8,9)\nend\n"
              "function none()\nreturn 3\n"
              "function pair(x, y)\nreturn x\n"
              "function nine(a,b,c,d,e,f,g,h,i)\nreturn a + i");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("a"), "<int>3");
    EXPECT_EQ(run.Typed("b"), "<int>1");
    EXPECT_EQ(run.Typed("c"), "<int>5");
    EXPECT_EQ(run.Typed("d"), "<int>10");
    const std::vector<std::string> expected = {
        ">Warning at line 3 : Function: pair expects 2 arguments, but you supplied only 1",
        ">Script Ended OK",
    };
    EXPECT_EQ(run.Output(), expected);
}

TEST(BasicScriptFunctions, ArraysGoInAsCopiesAndComeBackAsTemporaries)
{
    ScriptRun run;
    run.Start("a[] = {1, 2}\nr = change(a[])\nm[] = grid()\nend\n"
              "function change(p)\np[0] = 99\nreturn p[0]\n"
              "function grid()\ng[1][2] = 'x'\ng[3] = 4\nreturn g[]");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("r"), "<int>99");
    EXPECT_EQ(run.Typed("a[0]"), "<int>1");
    EXPECT_EQ(run.Typed("m[1][2]"), "<string>'x'");
    EXPECT_EQ(run.Typed("m[3]"), "<int>4");
    EXPECT_EQ(run.Find("_TEMP_[3]"), nullptr);
}

TEST(BasicScriptFunctions, GlobalsTravelIntoCallsAndBack)
{
    ScriptRun run;
    run.Start("GLBx = 5\ninside = peek()\nafter1 = GLBx\nset(7)\nafter2 = GLBx\nset(0)\nafter3 = GLBx\n"
              "made()\nnew = GLBnew\nend\n"
              "function peek()\nreturn GLBx\n"
              "function set(v)\nGLBx = v\nreturn 0\n"
              "function made()\nGLBnew = 'n'\nreturn 0");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("inside"), "<int>5");
    EXPECT_EQ(run.Typed("after1"), "<int>5");
    EXPECT_EQ(run.Typed("after2"), "<int>7");
    // A global set to an empty value keeps the caller's value.
    EXPECT_EQ(run.Typed("after3"), "<int>7");
    EXPECT_EQ(run.Typed("new"), "<string>'n'");
}

TEST(BasicScriptFunctions, AResultWithoutReturnValueIsAssumedWithAWarning)
{
    ScriptRun run;
    run.Start("a = last(4)\nb = fall()\nend\nfunction last(v)\nw = v + 1\nreturn\nfunction fall()\nq = 1");
    EXPECT_EQ(run.Typed("a"), "<int>5");
    EXPECT_EQ(run.Typed("b"), "<int>0");
    const std::vector<std::string> output = run.Output();
    ASSERT_EQ(output.size(), 4u);
    EXPECT_EQ(output[1], ">Warning at line 1 : Assuming <int>5 from function : last (<int>4 )");
    EXPECT_EQ(output[2], ">Warning at line 2 : Assuming <int>0 from function : fall ( )");
}

TEST(BasicScriptFunctions, TerminateEndsOnlyTheFunction)
{
    ScriptRun run;
    run.Start("a = stop()\nb = 2\nend\nfunction stop()\nterminate\nreturn 1");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE);
    EXPECT_EQ(run.Typed("a"), "<int>0");
    EXPECT_EQ(run.Typed("b"), "<int>2");
}

TEST(BasicScriptFunctions, EachCallCountsTicksFromItsOwnStart)
{
    ScriptRun run;
    run.m_clock->Advance(1000);
    run.Start("outer = GetTickCount()\ninner = ticks()\nend\nfunction ticks()\nreturn GetTickCount()");
    EXPECT_EQ(run.Typed("outer"), "<int>1000");
    EXPECT_EQ(run.Typed("inner"), "<int>0");
}

TEST(BasicScriptFunctions, ABreakPointInsideAFunctionPausesTheChain)
{
    ScriptRun run;
    // Line index 5 is "y = x * 2" inside f.
    run.Start("a = 1\nb = f(a)\nc = b + 1\nend\nfunction f(x)\ny = x * 2\nreturn y", {5});
    ASSERT_EQ(run.Kind(), BASIC_BREAK_POINT) << run.PlainMessage();
    EXPECT_EQ(run.Line(), 6);
    ASSERT_NE(run.m_basic.m_pChild, nullptr);
    EXPECT_NE(RecordingConsole::StripColours(run.m_console.m_status).find("root >> f"), std::string::npos)
        << run.m_console.m_status;

    std::vector<std::wstring> rows;
    run.m_basic.FillActiveVariableDisplay(&rows);
    EXPECT_EQ(rows, std::vector<std::wstring>{L"x|int|1"});

    // The function finishes, and its calling line runs again without the break point.
    run.m_breakLines.clear();
    run.Resume();
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("c"), "<int>3");
    EXPECT_EQ(run.m_basic.m_pChild, nullptr);
}

TEST(BasicScriptFunctions, ContinueRunsToTheEndOnceTheBreakPointsInANestedCallAreGone)
{
    ScriptRun run;
    // Line index 6 is "y = b * 2" inside inner, which outer calls.
    run.Start("x = outer(1)\nprintln 'done'\nend\nfunction outer(a)\nreturn inner(a) + 1\nfunction inner(b)\n"
              "y = b * 2\nreturn y",
              {6});
    ASSERT_EQ(run.Kind(), BASIC_BREAK_POINT) << run.PlainMessage();
    EXPECT_EQ(run.Line(), 7);
    run.m_breakLines.clear();
    for (int resumes = 0; resumes < 3 && run.Kind() != BASIC_ERR_NONE; ++resumes)
        run.Resume();
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("x"), "<int>3");
    EXPECT_EQ(run.Output().back(), ">Script Ended OK");
}

// A call's child is kept for the next call: what an earlier call left in it, even one that
// failed, is never seen by the next.
TEST(BasicScriptFunctions, AChildReusedAfterAnErrorStartsClean)
{
    ScriptRun run;
    run.Start("x = f()\nend\nfunction f()\nfor i = 1 to 3\nq = 5\ny = 1 / 0\nnext i\nreturn 1");
    ASSERT_EQ(run.Kind(), BASIC_ERR_SCRIPT);
    EXPECT_EQ(run.Line(), 6);
    run.Start("x = g()\nend\nfunction g()\nreturn q");
    EXPECT_EQ(run.Typed("x"), "<int>0") << run.PlainMessage();
    run.Start("x = g(4)\nend\nfunction g(n)\nif n == 0 then\nreturn 0\nendif\nfor i = 1 to 2\nnext i\n"
              "return g(n - 1) + i");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("x"), "<int>12");

    // A host function registered since, and a function of the same name with other
    // parameters, reach the kept child.
    run.m_basic.AddFunction("Seven", 0, [](std::string, _Variable* result, _Variable*, _Variable*, _Variable*,
                                           _Variable*, CBasic*) { result->iValue = 7; });
    run.Start("x = g(1, 2)\nend\nfunction g(a, b)\nreturn Seven() + b");
    EXPECT_EQ(run.Typed("x"), "<int>9") << run.PlainMessage();
}

// A kept child gives each call its arguments; nothing of another call's parameters, values or
// types stays behind, whichever function ran there before.
TEST(BasicScriptFunctions, EachCallOfAKeptChildSeesOnlyItsOwnParameters)
{
    ScriptRun run;
    run.Start("a = f(1)\nb = f(2)\nc = g(5)\nd = f(3)\ne = g(6)\nh1 = h(1)\nh2 = h(2)\nend\n"
              "function f(n)\nif n == 1 then\nn = \"one\"\nendif\nreturn n\n"
              "function g(m)\nreturn m * 100 + n\n"
              "function h(k)\nif k == 1 then\nt = 7\nendif\nreturn k + t");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("a"), "<int>0");
    EXPECT_EQ(run.Typed("b"), "<int>2");
    EXPECT_EQ(run.Typed("c"), "<int>500");
    EXPECT_EQ(run.Typed("d"), "<int>3");
    EXPECT_EQ(run.Typed("e"), "<int>600");
    EXPECT_EQ(run.Typed("h1"), "<int>8");
    EXPECT_EQ(run.Typed("h2"), "<int>2");
}

// A call that finds the last call's parameters in place finds none of its other variables: read
// before it is set, a variable the last call made is made anew, with the warning, where that
// call read it once it was set.
TEST(BasicScriptFunctions, ALocalOfTheLastCallIsNeverFoundByTheNext)
{
    ScriptRun run;
    run.Start("for i = 1 to 3\nr = f(i)\nnext i\nend\n"
              "function f(p)\nfor k = 1 to 2\nprintln \"t \", t, \" u \", u[1]\nt = p * 10\nu[1] = p\nnext k\nreturn t");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    std::vector<std::string> reads;
    int warnings = 0;
    for (const std::string& line : run.Output()) {
        if (line.rfind("t ", 0) == 0)
            reads.push_back(line);
        warnings += line.find("was used without being initialized") != std::string::npos;
    }
    const std::vector<std::string> expected = {"t 0 u 0", "t 10 u 1", "t 0 u 0", "t 20 u 2", "t 0 u 0", "t 30 u 3"};
    EXPECT_EQ(reads, expected);
    EXPECT_EQ(warnings, 6);
    EXPECT_EQ(run.Typed("r"), "<int>30");
}

// The child kept from one call sees the constants its caller has at the next, whatever the sizes
// of the tables came to, and a constant that changed from 0.0 to -0.0 or back.
TEST(BasicScriptFunctions, EachCallSeesTheConstantsOfItsCaller)
{
    const std::pair<const char*, const char*> cases[] = {
        {"r = f(1)\n#const KC 5\nr = f(2)\nend\n"
         "function f(a)\nif a == 1 then\n#const KL 1\nendif\nprintln \"KC in f: \", KC\nreturn a",
         "KC in f: 5"},
        {"#const Z 0.0\nr = f()\n#const Z -0.0\nr = f()\nend\nfunction f()\nprintln Z\nreturn 0", "-0.000000"},
        {"#const Z -0.0\nr = f()\n#const Z 0.0\nr = f()\nend\nfunction f()\nprintln Z\nreturn 0", "0.000000"},
    };
    for (const auto& [script, second] : cases) {
        ScriptRun run;
        run.Start(script);
        ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
        const std::vector<std::string> output = run.Output();
        ASSERT_GE(output.size(), 2u) << script;
        // The second call's line, before the run's last.
        EXPECT_EQ(output[output.size() - 2], second) << script;
    }
}

TEST(BasicLibraryFunctions, RunFromTheLibraryAndCallEachOther)
{
    ScriptRun run;
    InstallLibrary(run.m_basic, "end\nfunction twice(x)\nreturn x * 2\nfunction quad(x)\nreturn twice(twice(x))");
    run.Start("a = twice(4)\nb = quad(3)");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("a"), "<int>8");
    EXPECT_EQ(run.Typed("b"), "<int>12");

    // A script function of the same name hides the library function.
    run.Start("a = twice(4)\nend\nfunction twice(x)\nreturn x");
    EXPECT_EQ(run.Typed("a"), "<int>4");
}

TEST(BasicLibraryFunctions, AChildKeptFromOneCallRunsTheFunctionsOfTheNext)
{
    // The child of the first call is kept for the later ones, in this run and the next.
    ScriptRun run;
    InstallLibrary(run.m_basic, "end\nfunction inner(x)\nreturn x * 100\nfunction outer(x)\nreturn inner(x) + 1");
    run.Start("a = outer(1)\nb = f(2)\nc = outer(3)\nend\nfunction f(x)\nreturn inner(x)\nfunction inner(x)\nreturn x");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("a"), "<int>101");
    EXPECT_EQ(run.Typed("b"), "<int>2");
    EXPECT_EQ(run.Typed("c"), "<int>301");

    run.Start("b = f(2)\nend\nfunction f(x)\nreturn inner(x)\nfunction inner(x)\nreturn x + 10");
    EXPECT_EQ(run.Typed("b"), "<int>12") << run.PlainMessage();
    InstallLibrary(run.m_basic, "end\nfunction outer(x)\nreturn x - 1");
    run.Start("c = outer(3)");
    EXPECT_EQ(run.Typed("c"), "<int>2") << run.PlainMessage();
}

// Break points set in the library's editor never pause a call, the first or a later one that
// finds the child of the last call with its code.
TEST(BasicLibraryFunctions, BreakPointsInTheLibraryNeverPause)
{
    ScriptRun run;
    const std::string source = "end\nfunction inc(x)\ny = x\nreturn y + 1";
    std::string text = source;
    const std::vector<int> breakLines = {2, 3};
    run.m_basic.Run(text, nullptr, &breakLines, false, false);
    run.m_basic.MakeFunctionLibrary(source);
    run.m_basic.m_LibraryTokenizer.CopyTokenList(&run.m_basic.m_Tokenizer);
    for (int repeat = 0; repeat < 2; ++repeat) {
        run.Start("a = 0\nfor i = 1 to 3\n  a = a + inc(i)\nnext i");
        EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
        EXPECT_EQ(run.Typed("a"), "<int>9");
    }
}

TEST(BasicLibraryFunctions, ErrorsInsideBecomeUserErrorsAtTheCall)
{
    ScriptRun run;
    InstallLibrary(run.m_basic, "end\nfunction bad(x)\ny = x\ngoto nowhere\nreturn y");
    run.Start("a = 1\n\nb = bad(a)");
    EXPECT_EQ(run.Kind(), BASIC_ERR_USER);
    EXPECT_EQ(run.Line(), 3);
    EXPECT_EQ(run.PlainMessage(), "Inside bad(line 4) Goto command inside User Library is unsupported");
    EXPECT_EQ(run.m_basic.m_pChild, nullptr);
}

TEST(BasicLibraryFunctions, ALibraryWithoutTokenListIsCompiledForTheCall)
{
    ScriptRun run;
    const std::string source = "end\nfunction inc(x)\nreturn x + 1";
    std::string text = source;
    run.m_basic.Run(text, nullptr, nullptr, false, false);
    run.m_basic.MakeFunctionLibrary(source);
    ASSERT_FALSE(run.m_basic.m_LibraryTokenizer.IsListInUse());
    run.Start("a = inc(1)");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("a"), "<int>2");
}

// ---- Host functions -----------------------------------------------------------------------------

CBasic* g_lastCaller = nullptr;
std::vector<std::string> g_hostCalls;

void RecordingHost(std::string name, _Variable* result, _Variable* a1, _Variable* a2, _Variable* a3, _Variable* a4,
                   CBasic* basic)
{
    g_lastCaller = basic;
    std::string call = name + ":";
    for (const _Variable* argument : {a1, a2, a3, a4})
        call += argument ? " " + argument->FormatTyped() : " -";
    g_hostCalls.push_back(call);
    result->type = VAR_INT;
    result->iValue = 7;
}

void TerminatingHost(std::string, _Variable*, _Variable*, _Variable*, _Variable*, _Variable*, CBasic* basic)
{
    basic->Terminate();
}

void ErasingHost(std::string, _Variable*, _Variable*, _Variable*, _Variable*, _Variable*, CBasic* basic)
{
    basic->m_Variables.erase("x");
}

class BasicHostFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_lastCaller = nullptr;
        g_hostCalls.clear();
    }
};

TEST_F(BasicHostFunctions, GetTheirArgumentsAndTheCallingInterpreter)
{
    ScriptRun run;
    run.m_basic.AddFunction("Two", 2, RecordingHost);
    run.m_basic.AddFunction("None", 0, RecordingHost);
    run.m_basic.AddFunction("Silent", 1, nullptr);
    run.Start("Two(1, 'a')\nx = None() + 1\nSilent(3)\ny = call()\nend\nfunction call()\nTwo(2.5, {1})\nreturn 0");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("x"), "<int>8");
    const std::vector<std::string> expected = {"Two: <int>1 <string>'a' - -", "None: - - - -",
                                               "Two: <float>2.500000 <*ref>'_TEMP_[]' - -"};
    EXPECT_EQ(g_hostCalls, expected);
    // Called inside a function, the callback is given that function's interpreter.
    EXPECT_NE(g_lastCaller, nullptr);
    EXPECT_NE(g_lastCaller, &run.m_basic);
}

TEST_F(BasicHostFunctions, CheckTheirArgumentCount)
{
    ScriptRun run;
    run.m_basic.AddFunction("Two", 2, RecordingHost);
    run.Start("Two(1)");
    EXPECT_EQ(run.Kind(), BASIC_ERR_SCRIPT);
    EXPECT_EQ(run.PlainMessage(), "Expecting ','\nThis function needs 2 parameters");
    EXPECT_TRUE(g_hostCalls.empty());
}

TEST_F(BasicHostFunctions, AStatementCallsTheHostAndAnExpressionTheScriptFunction)
{
    ScriptRun run;
    run.m_basic.AddFunction("f", 1, RecordingHost);
    run.Start("f(1)\nx = f(2)\nend\nfunction f(v)\nreturn v * 10");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(g_hostCalls, std::vector<std::string>{"f: <int>1 - - -"});
    EXPECT_EQ(run.Typed("x"), "<int>20");
}

TEST_F(BasicHostFunctions, ATerminateFromInsideACallStopsTheWholeRun)
{
    ScriptRun run;
    run.m_basic.AddFunction("Stop", 0, TerminatingHost);
    run.Start("x = deep()\ny = 1\nend\nfunction deep()\nStop()\nreturn 1");
    EXPECT_EQ(run.Kind(), BASIC_ERR_SCRIPT);
    EXPECT_EQ(run.PlainMessage().rfind("Script has been terminated", 0), 0u) << run.PlainMessage();
    EXPECT_EQ(run.Find("y"), nullptr);
}

TEST_F(BasicHostFunctions, AreReplacedAndRemoved)
{
    ScriptRun run;
    run.m_basic.AddFunction("H", 1, RecordingHost);
    run.m_basic.AddFunction("H", 0, RecordingHost);
    run.Start("H()");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();

    // Reset keeps them; removing them all makes the name unknown.
    run.m_basic.Reset();
    EXPECT_EQ(run.m_basic.m_HostFunctions.size(), 1u);
    run.m_basic.RemoveAllFunctions();
    run.Start("H()");
    EXPECT_EQ(run.Kind(), BASIC_ERR_SCRIPT);
    EXPECT_EQ(g_hostCalls.size(), 1u);
}

TEST_F(BasicHostFunctions, AFunctionBodySeesTheHostFunctionsOfItsOwnRun)
{
    // The child that runs call() is kept from one run to the next.
    const std::string script = "x = call()\nend\nfunction call()\nH(1)\nreturn 1";
    ScriptRun run;
    run.m_basic.AddFunction("H", 1, RecordingHost);
    run.Start(script);
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    run.m_basic.RemoveAllFunctions();
    run.Start(script);
    EXPECT_EQ(run.Kind(), BASIC_ERR_SCRIPT);
    run.m_basic.AddFunction("H", 1, RecordingHost);
    run.Start(script);
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(g_hostCalls.size(), 2u);
}

TEST_F(BasicHostFunctions, AVariableTheyEraseIsMadeAnew)
{
    ScriptRun run;
    run.m_basic.AddFunction("Forget", 0, ErasingHost);
    run.Start("for i = 1 to 3\n  Forget()\n  x = i\nnext i");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("x"), "<int>3");
}

}  // namespace
