// Expressions and assignment lines run from their compiled form from the third time on:
// whatever a pass meets, a value of another type, a missing element, a division by zero, a
// constant, it ends the same way as when the first reading meets it, with the same values,
// message, line and console lines.
#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using basictest::ScriptRun;

namespace {

struct PassCase {
    int bad;                 // the value of v on the pass that meets it (1 before)
    const char* expression;  // evaluated on every pass
    const char* line = "";   // when given, the statement run on every pass instead of r = ...
    const char* setup = "";  // a statement of its own before it on that pass
};

// Elements keep the type of their own first value: t[2] is a string, f[2] a float; a[2] is
// missing.
const PassCase kPassCases[] = {
    {0, "10 / v"},
    {0, "10 % (v * 2)"},
    {2, "t[v] - 1"},
    {2, "t[v] + 1"},
    {2, "-t[v]"},
    {2, "-(t[v])"},
    {2, "2 * -t[v] + 1"},
    {2, "f[1] ^ f[v]"},
    {2, "v << f[v]"},
    {2, "a[v] * 2 + a[1 + v - v]"},
    {2, "(v + 1) * (f[v] - 1) > 1 & v < 3"},
    // Assignment lines: the store converts, warns or fails on that pass.
    {2, "", "x = t[v]"},
    {2, "", "x = f[v]"},
    {2, "", "a[v] = t[v]"},
    {0, "", "a[v * 2 - 1] = 7"},
    {2, "", "k = v", "#const k 3"},
    {2, "", "a[v] = v", "#const q 1"},
    {2, "", "r = v[1]"},
};

// The script meets the bad value on the given pass of three.
std::string PassScript(const PassCase& c, int badPass)
{
    const std::string line = *c.line ? c.line : std::string("r = ") + c.expression;
    return std::string("a[1] = 5\nt[1] = 1\nt[2] = \"x\"\nf[1] = 2\nf[2] = 2.5\nv = 1\nx = 0\nk = 0\n"
                       "for i = 1 to 3\n"
                       "  if i == ") + std::to_string(badPass) + " then\n"
           "    v = " + std::to_string(c.bad) + "\n"
           "    " + c.setup + "\n"
           "  endif\n"
           "  " + line + "\n"
           "  if i == " + std::to_string(badPass) + " then\n"
           "    println \"after \", r\n"
           "    end\n"
           "  endif\n"
           "next i\n";
}

TEST(BasicCompiledExpressions, AThirdPassEndsAsTheFirstWould)
{
    for (const PassCase& c : kPassCases) {
        ScriptRun first;
        first.Start(PassScript(c, 1));
        ScriptRun third;
        third.Start(PassScript(c, 3));
        const std::string shown = std::string(c.expression) + c.line;
        EXPECT_EQ(third.Kind(), first.Kind()) << shown;
        EXPECT_EQ(third.Line(), first.Line()) << shown;
        EXPECT_EQ(third.Message(), first.Message()) << shown;
        EXPECT_EQ(third.Output(), first.Output()) << shown;
        EXPECT_EQ(third.m_basic.m_nWarnings, first.m_basic.m_nWarnings) << shown;
        // Only the pass that meets the bad value writes these elements.
        EXPECT_EQ(third.Typed("a[2]") + third.Typed("a[-1]"), first.Typed("a[2]") + first.Typed("a[-1]")) << shown;
    }
}

TEST(BasicCompiledExpressions, KeepTheValuesOfTheTokenEvaluator)
{
    ScriptRun run;
    run.Start("s = 0\nf = 0.0\nfor i = 1 to 5\n"
              "  s = s + (i * 3 - 1) % 4 + -i + (i > 2) + a[i % 2]\n"
              "  f = f + i / 2 + 0.25 * -i\n"
              "  a[i % 2] = i << 1\n"
              "next i\n");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("s"), "<int>8");
    EXPECT_EQ(run.Typed("f"), "<float>2.250000");
}

TEST(BasicCompiledExpressions, SpecialNamesKeepTheirMeaningInALoop)
{
    ScriptRun run;
    run.Start("n = 0\nfor i = 1 to 10\n  step = 2\n  SETTIMEOUT_MS = -1\n  n = n + 1\nnext i\n");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("n"), "<int>5");
    EXPECT_EQ(run.m_basic.m_nTimeout, 0xFFFFFFFFu);
}

TEST(BasicCompiledExpressions, AConstantDefinedDuringTheRunIsReadFromThenOn)
{
    ScriptRun run;
    run.Start("k = 1\nfor i = 1 to 3\n"
              "  r = k + 1\n"
              "  if i == 2 then\n"
              "    #const k 10\n"
              "  endif\n"
              "next i\n");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("r"), "<int>11");
}

}  // namespace
