// The expression evaluator: precedence and associativity, wrap-around and single-precision
// arithmetic, type rules and their messages, names, index suffixes and implicit arrays.
#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using basictest::ScriptRun;

namespace {

std::unique_ptr<ScriptRun> Evaluate(const std::string& expression, const std::string& before = "")
{
    auto run = std::make_unique<ScriptRun>();
    run->Start(before + "x = " + expression);
    return run;
}

bool HasLineContaining(const ScriptRun& run, const std::string& part)
{
    for (const std::string& line : run.Output()) {
        if (line.find(part) != std::string::npos)
            return true;
    }
    return false;
}

struct ValueCase {
    const char* expression;
    const char* typed;    // FormatTyped of the result
    const char* warning;  // part of a warning line the evaluation writes, or ""
};

const ValueCase kValueCases[] = {
    // Precedence and associativity.
    {"2 + 3 * 4", "<int>14", ""},
    {"2 ^ 3 ^ 2", "<int>64", ""},
    {"-2 ^ 2", "<int>4", ""},
    {"10 - 4 - 3", "<int>3", ""},
    {"1 < 2 < 3", "<int>1", ""},
    {"3 > 2 > 1", "<int>0", ""},
    {"1 + 2 == 3", "<int>1", ""},
    {"6 & 3 | 8", "<int>10", ""},
    {"1 << 2 + 1", "<int>8", ""},
    {"!0 + 1", "<int>2", ""},
    {"1 ? 2 : 0 ? 3 : 4", "<int>2", ""},
    {"0 ? 2 : 0 ? 3 : 4", "<int>4", ""},
    {"(2 + 3) * 4", "<int>20", ""},
    // Integers wrap around, quotients truncate, remainders follow the dividend.
    {"7 / 2", "<int>3", ""},
    {"-7 / 2", "<int>-3", ""},
    {"-7 % 3", "<int>-1", ""},
    {"2147483647 + 1", "<int>-2147483648", ""},
    {"-2147483647 - 2", "<int>2147483647", ""},
    {"65536 * 65536", "<int>0", ""},
    {"-(-2147483647 - 1)", "<int>-2147483648", ""},
    {"(-2147483647 - 1) / -1", "<int>-2147483648", ""},
    {"(-2147483647 - 1) % -1", "<int>0", ""},
    {"3 ^ 40", "<int>689956897", ""},
    {"0xFFFFFFFF", "<int>-2147483648", ""},
    {"0x7FFFFFFF", "<int>2147483647", ""},
    // Floats are single precision; mixed operands compute as floats.
    {"7.0 / 2", "<float>3.500000", ""},
    {"1.5", "<float>1.500000", ""},
    {"1 + 0.5", "<float>1.500000", ""},
    {"16777217 == 16777216", "<int>1", ""},
    {"16777217 & 1", "<int>0", ""},
    {"0.1 + 0.2", "<float>0.300000", ""},
    // Powers: an exponent of 0 counts as 1, a negative one leaves the base.
    {"5 ^ 0", "<int>5", ""},
    {"2.5 ^ 0", "<float>2.500000", ""},
    {"2.5 ^ 2", "<float>6.250000", ""},
    {"3 ^ -2", "<int>3", ""},
    {"-1.0 ^ 2000000001", "<float>-1.000000", ""},
    {"2.0 ^ 2000000000", "<float>inf", ""},
    // Strings.
    {"'ab' + 'cd'", "<string>'abcd'", ""},
    {"'b' > 'a'", "<int>1", ""},
    {"'abc' < 'abd'", "<int>1", ""},
    {"'a' == 'a'", "<int>1", ""},
    {"'abc' + 0", "<string>'abc'", "string + <undefined>, forcing expression to evaluate as string"},
    {"0 + 'abc'", "<string>'abc'", "<undefined> + string, forcing expression to evaluate as string"},
    // Shifts.
    {"-8 >> 1", "<int>-4", ""},
    {"1 << 31", "<int>-2147483648", ""},
    {"1 << -2", "<int>4", "Bitshift with negative operand is unsupported: <int>1 '<<' <int>-2"},
    {"-8 << -1", "<int>16", "Bitshift with negative operand is unsupported"},
    {"1 << 40", "<int>1", "Bitshift was capped to max 32 bits in integer: <int>1 '<<' <int>40"},
    {"5 << 32", "<int>5", ""},
    // Unary operators.
    {"!0", "<int>1", ""},
    {"!7", "<int>0", ""},
    {"!2.5", "<float>0.000000", ""},
    {"!0.5", "<float>1.000000", ""},
    {"~0", "<int>-1", ""},
    {"~1.5", "<float>-2.000000", ""},
    {"-2.5", "<float>-2.500000", ""},
    // Words.
    {"true + 1", "<int>2", ""},
    {"TRUE", "<int>1", ""},
    {"nil", "<int>0", ""},
    {"FALSE", "<int>0", ""},
    {"NULL + 'x'", "<string>'x'", ""},
    {"undefinedName", "<int>0", "undefinedName  was used without being initialized first."},
    {"GLBnothing", "<int>0", ""},
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.expression; }

class BasicExpressionValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(BasicExpressionValue, GivesItsTypedValue)
{
    const ValueCase& c = GetParam();
    const auto run = Evaluate(c.expression);
    ASSERT_EQ(run->Kind(), BASIC_ERR_NONE) << c.expression << ": " << run->PlainMessage();
    EXPECT_EQ(run->Typed("x"), c.typed) << c.expression;
    if (*c.warning)
        EXPECT_TRUE(HasLineContaining(*run, c.warning)) << c.expression;
    else
        EXPECT_EQ(run->m_basic.m_nWarnings, 0) << c.expression;
}

INSTANTIATE_TEST_SUITE_P(Table, BasicExpressionValue, ::testing::ValuesIn(kValueCases));

struct ErrorCase {
    const char* expression;
    const char* message;  // without colour escapes
};

const ErrorCase kErrorCases[] = {
    {"7 / 0", "Division by zero: <int>7 / <int>0"},
    {"7.0 / 0.0", "Division by zero: <float>7.000000 / <float>0.000000"},
    {"7 % 0", "Division by zero: <int>7 % <int>0"},
    {"7.5 % 2", "Operator '%' works only on integer numbers! <float>7.500000 % <int>2"},
    {"2 ^ 2.0", "After operator '^' must be integer number: <int>2 ^ <float>2.000000"},
    {"'ab' - 'c'", "Type mismatch: Subtracting strings! <string>'ab' - <string>'c'"},
    {"'ab' - 1", "Type mismatch: Subtracting numerical and string values <string>'ab' - <int>1"},
    {"'abc' + 5", "Type mismatch: Adding string and numerical value: <string>'abc' + <int>5"},
    {"5 + 'abc'", "Type mismatch: Adding numerical value and string: <int>5 + <string>'abc'"},
    {"'ab' * 2", "Type mismatch: Multiplying numerical and string values <string>'ab' * <int>2"},
    {"'ab' / 'c'", "Type mismatch: Dividing strings! <string>'ab' / <string>'c'"},
    {"'1' == 1", "Comparing '==' numbers and strings. <string>'1' == <int>1"},
    {"1 > 'a'", "Comparing '>' numbers and strings.<int>1 > <string>'a'"},
    {"'a' & 1", "One of the parameters in BOOLEAN 'AND' expression is string: <string>'a' & <int>1"},
    {"1 | 'a'", "One of the parameters in BOOLEAN 'OR' expression is string.<int>1 | <string>'a'"},
    {"1.5 << 1", "Bitshift operand error: <float>1.500000 '<<' <int>1  Expression and Operand must be integer"},
    {"-'a'", "Expecting number after '-': a"},
    {"!'a'", "Expecting numerical values after '!': a"},
    {"1.5 ? 1 : 2",
     "Conditional operator error. The expression before ? must be of integer type or array[]:<float>1.500000"},
    {"1 ? 2 3", "Conditional operator error. Expecting ':' operand1 ? operand2 : 3.000000"},
    {"(a = 1)", "Wrong use of assign '=' operand. For boolean 'is equal' use '==' "},
    {"(1 + 2", "Missing matching ')', found:  EOF"},
    {"[1]", "Syntax error: '[' To specify implicit array use curly braces {..}, not [..]"},
    {")", "Syntax error. Function expects parameters, not: ')'"},
    {"+1", "Syntax error. Expecting number, string or variable, not: '+'"},
    {"a[1", "Expecting matching ']' instead of EOF"},
    {"{1, 2", "Missing matching '}'"},
    {"{1, 2} << {3}", "The array operation is too complex for a single line - you need to break it down."},
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.expression; }

class BasicExpressionError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BasicExpressionError, FailsWithItsMessageOnItsLine)
{
    const ErrorCase& c = GetParam();
    const auto run = Evaluate(c.expression, "\n\n");
    EXPECT_EQ(run->Kind(), BASIC_ERR_SCRIPT) << c.expression;
    EXPECT_EQ(run->Line(), 3) << c.expression;
    EXPECT_EQ(run->PlainMessage(), c.message) << c.expression;
}

INSTANTIATE_TEST_SUITE_P(Table, BasicExpressionError, ::testing::ValuesIn(kErrorCases));

TEST(BasicExpressionOperands, KeepTheirColourEscapesInMessages)
{
    const auto run = Evaluate("7 / 0");
    EXPECT_EQ(run->Message(), "Division by zero: \a08,04<int>7 / <int>0");
}

TEST(BasicExpressionNames, ReadingCreatesVariablesAndPlaceholders)
{
    ScriptRun run;
    run.Start("a[1] = 5\nx = a[1.9]\ny = GLBx\nz = q[]\nw = GLBq[]");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("x"), "<int>5");
    // An undefined GLB name is made silently; an undefined array leaves its placeholder.
    EXPECT_EQ(run.Typed("GLBx"), "<int>0");
    EXPECT_EQ(run.Typed("q[]"), "<*ref>'q[]'");
    EXPECT_FALSE(run.Find("q[]")->bInitialised);
    EXPECT_EQ(run.Find("GLBq[]"), nullptr);
    EXPECT_EQ(run.m_basic.m_nWarnings, 2);
    EXPECT_TRUE(HasLineContaining(run, "The Array  q[]  was used without being initialized first."));
}

TEST(BasicExpressionNames, IndexSuffixesNameElements)
{
    ScriptRun run;
    run.Start("i = 2\na[i][i + 1] = 7\nb[-2] = 1\nx = a[2][3] + b[0 - 2]");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("a[2][3]"), "<int>7");
    EXPECT_EQ(run.Typed("x"), "<int>8");
}

TEST(BasicExpressionNames, ConstantsHideVariablesAndRefuseAssignment)
{
    ScriptRun run;
    run.Start("#const LIMIT 10\nx = LIMIT * 2\nLIMIT = 3");
    EXPECT_EQ(run.Typed("x"), "<int>20");
    EXPECT_EQ(run.Line(), 3);
    EXPECT_EQ(run.PlainMessage(), "Assigning value to a constant. LIMIT is <int>10");
}

TEST(BasicExpressionNames, AConstantMadeLaterHidesAVariableReadBefore)
{
    // The first pass reads LIMIT as a variable; the #const it then runs must win in the second.
    ScriptRun run;
    run.Start("for i = 1 to 2\nx[i] = LIMIT\n#const LIMIT 7\nnext i");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("x[1]"), "<int>0");
    EXPECT_EQ(run.Typed("x[2]"), "<int>7");
}

TEST(BasicExpressionNames, RawStringKeepsBackslashes)
{
    ScriptRun run;
    run.Start("x = _R'c:\\new'\ny = 'c:\\new'");
    EXPECT_EQ(run.Typed("x"), "<string>'c:\\new'");
    EXPECT_EQ(run.Typed("y"), "<string>'c:\new'");
}

TEST(BasicExpressionScratch, RightOperandsOfOneLevelShareTheirUnsetFields)
{
    // The scratch value of the additive level keeps the text of the previous right operand,
    // but a number literal leaves no mark: 'a' + 'b' + 0 is still text + undefined number.
    const auto run = Evaluate("'a' + 'b' + 0");
    EXPECT_EQ(run->Typed("x"), "<string>'ab'");
    EXPECT_EQ(run->m_basic.m_nWarnings, 1);
}

TEST(BasicExpressionArrays, TemporaryLeftOperandIsProtected)
{
    ScriptRun run;
    run.Start("r[] = {1, 2} + {10, 20}\ne[] = {}");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("r[0]"), "<int>11");
    EXPECT_EQ(run.Typed("r[1]"), "<int>22");
    // Both temporaries are gone once the assignment has consumed them.
    for (const auto& [key, value] : run.m_basic.m_Variables)
        EXPECT_EQ(key.find("_TEMP"), std::string::npos) << key;
}

// Nesting as deep as the stack allows was the end of the program: past a fixed depth it is a
// script error, at the top and inside a call alike, and the run can go on afterwards. Every
// form that nests counts toward the same bound, the branches of "?" among them.
TEST(BasicExpressionNesting, TooDeepIsAScriptErrorNotACrash)
{
    constexpr int kDepth = 100000;
    const std::pair<std::string, std::string> forms[] = {{"(", ")"},    {"-(", ")"},  {"{", "}"},    {"!", ""},
                                                         {"~-", ""},    {"a[", "]"},  {"ABS(", ")"}, {"1?", ""},
                                                         {"0?1:", ""}, {"(1?", ":2)"}};
    for (const auto& [open, close] : forms) {
        std::string deep = "x = ";
        for (int i = 0; i < kDepth; ++i)
            deep += open;
        deep += "1";
        for (int i = 0; i < kDepth; ++i)
            deep += close;
        for (const std::string& script : {"a = 1\n" + deep, "a = 1\nx = f()\nend\nfunction f()\n" + deep}) {
            ScriptRun run;
            run.Start(script);
            EXPECT_EQ(run.Kind(), BASIC_ERR_SCRIPT) << open;
            EXPECT_EQ(run.PlainMessage().rfind("Expression nested too deeply", 0), 0u) << run.PlainMessage();
            // The same interpreter runs the next script as usual.
            run.Start("y = ((((2))))");
            EXPECT_EQ(run.Typed("y"), "<int>2") << open;
        }
    }
    // A depth any script written by hand might have still works.
    ScriptRun run;
    run.Start("x = " + std::string(300, '(') + "7" + std::string(300, ')'));
    EXPECT_EQ(run.Typed("x"), "<int>7") << run.PlainMessage();
}

TEST(BasicExpressionArrays, ALiteralLeavesNoElementsOfAnEarlierOne)
{
    ScriptRun run;
    run.Start("x = LAST({1, 2, 3})\ny[] = {9}\nprintln y[]\nz[] = {LAST({5, 6, 7}), 8}\nprintln z[]");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    const std::vector<std::string> output = run.Output();
    ASSERT_GE(output.size(), 2u);
    EXPECT_EQ(output[0], "[9]");
    // LAST gives the highest index of the inner literal, which the outer one then holds.
    EXPECT_EQ(output[1], "[2,8]");
    EXPECT_EQ(run.Find("y[1]"), nullptr);
}

TEST(BasicExpressionConditional, EvaluatesBothBranches)
{
    ScriptRun run;
    run.Start("x = 1 ? a : b");
    // Both undefined names were read (and so created, each with its warning).
    EXPECT_NE(run.Find("a"), nullptr);
    EXPECT_NE(run.Find("b"), nullptr);
    EXPECT_EQ(run.m_basic.m_nWarnings, 2);
}

}  // namespace
