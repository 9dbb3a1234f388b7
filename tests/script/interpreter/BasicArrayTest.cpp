// Arrays as families of variables: belonging, existence, bounds, deletion with references,
// whole-array copies (also into a part of the same array), and the element-wise operators and
// conditional with their pairing rules and failure reports.
#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using basictest::ScriptRun;

namespace {

_Variable Int(int value)
{
    _Variable v;
    v.iValue = value;
    v.bInitialised = 1;
    return v;
}

// An interpreter whose variables are exactly the given names, each an integer.
void Fill(CBasic& basic, std::initializer_list<std::pair<const char*, int>> variables)
{
    basic.m_Variables.clear();
    for (const auto& [name, value] : variables)
        basic.m_Variables[name] = Int(value);
}

TEST(BasicArrayNames, NameTests)
{
    EXPECT_TRUE(CBasic::IsArrayName("x[]"));
    EXPECT_FALSE(CBasic::IsArrayName("[]"));
    EXPECT_FALSE(CBasic::IsArrayName("x[1]"));
    EXPECT_TRUE(CBasic::IsTempArray("_TEMP_[]"));
    EXPECT_FALSE(CBasic::IsTempArray("_TEMP2_[]"));
    EXPECT_FALSE(CBasic::IsTempArray("_TEMP_"));
    EXPECT_EQ(CBasic::ArrayDisplayName("<*ref>'a[]' b[][]"), "<*ref>'a[...]' b[...][...]");
}

TEST(BasicArrayWalks, OneAndTwoDimensionalElementsBelongTogether)
{
    CBasic basic;
    Fill(basic, {{"a[1]", 1}, {"a[1][2]", 2}, {"ab[1]", 3}, {"a", 4}});
    int low = 0;
    int high = 0;
    basic.GetArrayBounds("a[]", &low, &high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(basic.CopyArray("c[]", "a[]"), 2);
    EXPECT_EQ(basic.DeleteArray("a"), 2);
    EXPECT_EQ(basic.m_Variables.count("ab[1]"), 1u);
    EXPECT_EQ(basic.m_Variables.count("a"), 1u);
    EXPECT_EQ(basic.m_Variables.count("c[1][2]"), 1u);
}

TEST(BasicArrayWalks, BoundsOfAnArray)
{
    CBasic basic;
    int low = 0;
    int high = 0;
    Fill(basic, {{"a[3]", 0}, {"a[-2]", 0}, {"a[10]", 0}});
    basic.GetArrayBounds("a", &low, &high);
    EXPECT_EQ(std::make_pair(low, high), std::make_pair(-2, 10));
    basic.GetArrayBounds("none[]", &low, &high);
    EXPECT_EQ(std::make_pair(low, high), std::make_pair(0, -1));
    Fill(basic, {{"a[5]", 0}});
    basic.GetArrayBounds("a[]", &low, &high);
    EXPECT_EQ(std::make_pair(low, high), std::make_pair(5, 5));
}

TEST(BasicArrayWalks, PlaceholderMakesAnArrayExistWithoutBeingAnElement)
{
    CBasic basic;
    _Variable placeholder;
    placeholder.SetRef("a[]");
    basic.m_Variables["a[]"] = placeholder;
    EXPECT_TRUE(basic.ArrayExists("a[]"));
    EXPECT_FALSE(basic.ArrayExists("a"));
    EXPECT_FALSE(basic.ArrayExists("b[]"));
}

TEST(BasicArrayWalks, DeletingATemporaryRemovesItsReferencesWithAWarning)
{
    ScriptRun run;
    run.Start("declare r as REFERENCE\nx[] = {1, 2}");
    EXPECT_EQ(run.Find("r"), nullptr);
    EXPECT_EQ(run.Output().front(), ">Warning at line 2 : Auto-destroying reference:  r");
    EXPECT_EQ(run.Typed("x[1]"), "<int>2");
}

TEST(BasicArrayAssignment, MergesElementsAndEmptiesWithBraces)
{
    ScriptRun run;
    run.Start("b[0] = 0\nb[1] = 1\nb[2] = 2\na[5] = 5\na[6] = 6\na[] = b[]\nr = c[]\nc[] = {}\nc[0] = 9\nd[] = r");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    for (const char* element : {"a[0]", "a[1]", "a[2]", "a[5]", "a[6]"})
        EXPECT_NE(run.Find(element), nullptr) << element;
    // r still names c and sees the element assigned after c was emptied.
    EXPECT_EQ(run.Typed("r"), "<*ref>'c[]'");
    EXPECT_EQ(run.Typed("d[0]"), "<int>9");
}

TEST(BasicArrayAssignment, ArrayResultGoesIntoTheArrayAReferenceNames)
{
    ScriptRun run;
    run.Start("t[0] = 1\nr = t[]\nr = {7, 8}");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("t[0]"), "<int>7");
    EXPECT_EQ(run.Typed("t[1]"), "<int>8");
}

TEST(BasicArrayAssignment, CopyIntoAPartOfItselfCopiesEachElementOnce)
{
    ScriptRun run;
    run.Start("a[0] = 10\na[1] = 11\na[1][] = a[]");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    int elements = 0;
    for (const auto& [key, value] : run.m_basic.m_Variables)
        elements += key.rfind("a[", 0) == 0 && key != "a[]";
    EXPECT_EQ(elements, 4);
    EXPECT_EQ(run.Typed("a[1][0]"), "<int>10");
    EXPECT_EQ(run.Typed("a[1][1]"), "<int>11");
    EXPECT_EQ(run.m_basic.CopyArray("a[]", "a[]"), 4);
}

TEST(BasicArrayArguments, ScalarsAndParallelElements)
{
    CBasic basic;
    Fill(basic, {{"b[4]", 16777217}});
    _Variable array;
    array.SetRef("b[]");
    _Variable text;
    text.type = VAR_STRING;
    text.text = "t";
    EXPECT_EQ(basic.GetElementArgInt("_TEMP_[4]", &array), 16777216);
    EXPECT_EQ(basic.GetElementArgInt("_TEMP_[5]", &array), 0);
    EXPECT_EQ(basic.GetElementArgFloat("_TEMP_[5]", &array), 0.0f);
    EXPECT_EQ(basic.GetElementArgString("_TEMP_[4]", &array), "");
    EXPECT_EQ(basic.GetElementArgString("_TEMP_[4]", &text), "t");
    _Variable out;
    EXPECT_FALSE(basic.GetElementArgValue("_TEMP_[5]", &array, &out));
    EXPECT_TRUE(basic.GetElementArgValue("_TEMP_[4]", &array, &out));
    EXPECT_EQ(out.iValue, 16777217);
    try {
        basic.GetElementArgInt("_TEMP_[4]", nullptr);
        FAIL() << "a missing argument must fail";
    } catch (const CBasic::_Error& error) {
        EXPECT_EQ(error.message, "Function is not implemented ");
    }
}

// ---- Element-wise operators ---------------------------------------------------------------------

struct ElementCase {
    const char* script;    // leaves its result in r[]
    const char* elements;  // r[] as print shows it
    const char* warning;   // the warning it writes without colours, or ""
};

void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.script; }

const ElementCase kElementCases[] = {
    {"a[] = {1, 2, 3}\nb[] = {10, 20}\nr[] = a[] + b[]", "[11,22,3]", ""},
    {"a[] = {1, 2, 3}\nb[] = {10, 20}\nr[] = b[] + a[]", "[11,22]", ""},
    {"a[] = {16777217}\nr[] = a[] + 1", "[16777216]", ""},
    {"r[] = {7} / 2", "[3]", ""},
    {"r[] = {7.0} / 2", "[3.500000]", ""},
    {"r[] = 10 - {1, 2}", "[9,8]", ""},
    {"r[] = {'x', 1} + 'y'",
     "[\"xy\",1]", ">Warning at line 1 : Unsupported operation inside array: mixing strings and numbers: (1 times), "
                   "Ex: <int>1 '+' <string>'y'"},
    {"r[] = {'a', 'a'} - 'a'", "[\"a\",\"a\"]",
     ">Warning at line 1 : Unsupported operation inside array: no such string operator: (2 times), Ex: "
     "<string>'a' '-' <string>'a'"},
    {"r[] = {'b', 'a'} < 'b'", "[0,1]", ""},
    {"r[] = {5.5, 5.5} / 0",
     "[0.000000,0.000000]", ">Warning at line 1 : A division by zero was caught inside array operation: (2 times), "
                            "Ex: <float>5.500000 '/' <int>0"},
    {"r[] = {4} / 0", "[0]",
     ">Warning at line 1 : A division by zero was caught inside array operation: (1 times), Ex: <int>4 '/' <int>0"},
    {"r[] = {4} % 0.5", "[0.000000]",
     ">Warning at line 1 : A division by zero was caught inside array operation: (1 times), Ex: <int>4 '%' "
     "<float>0.500000"},
    {"r[] = {-7, 7.5} % 2", "[-1,1.000000]", ""},
    {"r[] = {2, 3} ^ 0", "[2,3]", ""},
    {"r[] = {2, 3} ^ -1", "[2,3]", ""},
    {"r[] = {2, 3.0} ^ 3", "[8,27.000000]", ""},
    {"r[] = {-8, 5} >> 1", "[4,2]", ""},
    {"r[] = {5} << 32", "[5]", ""},
    {"r[] = {5} << 33", "[5]",
     ">Warning at line 1 : Unsupported bitshift operation: (1 times), Ex: Can't bitshift more than 32 bits in "
     "integer: <int>5  <<  <int>33"},
    {"r[] = {5} << -1", "[10]",
     ">Warning at line 1 : Unsupported bitshift operation: (1 times), Ex: The right operand should be positive: "
     "<int>5  <<  <int>-1"},
    {"r[] = !{0, 0.5, 2}", "[1,1,0]", ""},
    {"r[] = ~{0}", "[-1]", ""},
    {"r[] = {6, 3} & 2", "[2,2]", ""},
    {"r[] = {1, 2} == {1, 3}", "[1,0]", ""},
    {"r[] = {0, -1, 1, 0.5, 1.0, '', 'a'} ? 1 : 2", "[2,2,1,2,1,2,1]", ""},
};

class BasicElementWise : public ::testing::TestWithParam<ElementCase> {};

TEST_P(BasicElementWise, ComputesEachElementIntoTheTemporary)
{
    const ElementCase& c = GetParam();
    ScriptRun run;
    run.Start(c.script);
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.m_basic.FormatArrayValues("r[]", 101), c.elements);
    const std::vector<std::string> lines = run.Output();
    if (*c.warning) {
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines.front(), c.warning);
    } else {
        EXPECT_EQ(lines.size(), 1u) << lines.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BasicElementWise, ::testing::ValuesIn(kElementCases));

TEST(BasicElementWiseCounts, ConditionalCountsTheValuesItFound)
{
    CBasic basic;
    Fill(basic, {{"c[0]", 1}, {"c[1]", 0}, {"x[1]", 5}});
    _Variable condition;
    condition.SetRef("c[]");
    _Variable ifTrue;
    ifTrue.SetRef("x[]");
    _Variable ifFalse = Int(0);
    EXPECT_EQ(basic.ArrayConditional(&condition, &ifTrue, &ifFalse), 1);
    EXPECT_EQ(condition.text, "_TEMP_[]");
    EXPECT_FALSE(basic.m_Variables.at("_TEMP_[0]").bInitialised);
}

TEST(BasicElementWiseCounts, NoArrayOperandChangesNothing)
{
    CBasic basic;
    _Variable left = Int(1);
    _Variable right = Int(2);
    std::string example;
    EXPECT_EQ(basic.ArrayOperation(&left, &right, '+', &example), 100);
    EXPECT_EQ(left.FormatTyped(), "<int>1");

    _Variable empty;
    empty.SetRef("none[]");
    EXPECT_EQ(basic.ArrayOperation(&empty, &right, '+', &example), 0);
    EXPECT_EQ(empty.text, "_TEMP_[]");
    EXPECT_TRUE(basic.m_Variables.empty());
}

}  // namespace
