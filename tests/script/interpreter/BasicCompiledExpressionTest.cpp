// Expressions run from their compiled form from the third evaluation on: whatever a pass meets,
// a value of another type, a missing element, a division by zero, it ends the same way as when
// the first evaluation meets it, with the same value, message, line and console lines.
#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using basictest::ScriptRun;

namespace {

struct PassCase {
    int bad;                 // the value of v on the pass that meets it (1 before)
    const char* expression;  // evaluated on every pass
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
};

// The script meets the bad value on the given pass of three.
std::string PassScript(const PassCase& c, int badPass)
{
    return std::string("a[1] = 5\nt[1] = 1\nt[2] = \"x\"\nf[1] = 2\nf[2] = 2.5\nv = 1\n"
                       "for i = 1 to 3\n"
                       "  if i == ") + std::to_string(badPass) + " then\n"
           "    v = " + std::to_string(c.bad) + "\n"
           "  endif\n"
           "  r = " + c.expression + "\n"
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
        EXPECT_EQ(third.Kind(), first.Kind()) << c.expression;
        EXPECT_EQ(third.Line(), first.Line()) << c.expression;
        EXPECT_EQ(third.Message(), first.Message()) << c.expression;
        EXPECT_EQ(third.Output(), first.Output()) << c.expression;
        EXPECT_EQ(third.m_basic.m_nWarnings, first.m_basic.m_nWarnings) << c.expression;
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
