// The variables view without its window: rows from the interpreter's display rows, the text a
// selection gives, the assignment typed, and where a paused function's assignment goes.
#include "editor/variables/VariableRows.h"

#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

namespace {

using Row = VariableViewRow;

const Row kGlobalsHeader{L"#H#", L"GLobal Variables", L"", 0xDEDEDE};
const Row kNoGlobalsHint{L"#@#", L"", L"Global Variables start with GLB  (Ex: GLB_counter )", 0xFFFFFF};
const Row kLocalsHeader{L"#H#", L"Local Variables", L"", 0xDEDEDE};

TEST(VariableRows, SectionsColoursAndValues)
{
    const struct {
        const char* name;
        std::vector<std::wstring> display;
        std::vector<Row> rows;
    } cases[] = {
        {"nothing", {}, {kGlobalsHeader, kNoGlobalsHint, kLocalsHeader}},
        {"locals by type",
         {L"i|int|7", L"f|float|0.5", L"s|string|\"hi\"", L"r|*ref|->a[]", L"GLB|int|0"},
         {kGlobalsHeader, kNoGlobalsHint, kLocalsHeader, {L"int", L"i", L"7", 0xFFFFFF}, {L"float", L"f", L"0.5", 0xF1FFEE},
          {L"string", L"s", L"\"hi\"", 0xDFE4FF}, {L"*ref", L"r", L"->a[]", 0xFFC59D}, {L"int", L"GLB", L"0", 0xFFFFFF}}},
        {"globals, empty ones marked",
         {L"x|int|1", L"GLB_n|int|0", L"GLB_s|string|<empty>", L"GLB_f|float|0.0", L"GLB_k|int|3"},
         {kGlobalsHeader,
          {L"int", L"GLB_n", L"0 (Global Variable will self destruct)", 0xA0A0FF},
          {L"string", L"GLB_s", L"<empty> (Global Variable will self destruct)", 0xA0A0FF},
          {L"float", L"GLB_f", L"0.0 (Global Variable will self destruct)", 0xA0A0FF},
          {L"int", L"GLB_k", L"3", 0xFFF5E2},
          kLocalsHeader,
          {L"int", L"x", L"1", 0xFFFFFF}}},
        {"never given a value",
         {L"s|string|<empty>|NULL", L"r|*ref|->|NULL", L"a[2]|int|0|NULL|1"},
         {kGlobalsHeader, kNoGlobalsHint, kLocalsHeader, {L"string", L"s", L"Variable not initialized", 0x8F8FDA},
          {L"*ref", L"r", L"Array not initialized", 0x8F8FDA},
          {L"int", L"a[2]", L"Variable not initialized", 0x8F8FDA, 0xACE9FF}}},
        {"arrays by number, notice row, a value holding '|'",
         {L"a[...]|int|{1,2}|1", L"b[...]|int|{3}|14", L"<var>|<<<<| Displaying only first 500 variables|",
          L"t|string|\"x|y\""},
         {kGlobalsHeader, kNoGlobalsHint, kLocalsHeader, {L"int", L"a[...]", L"{1,2}", 0xFFFFFF, 0xACE9FF},
          {L"int", L"b[...]", L"{3}", 0xFFFFFF, ArrayNameColour(0)},
          {L"<<<<", L"<var>", L" Displaying only first 500 variables", 0x1414FF},
          {L"string", L"t", L"\"x", 0xDFE4FF}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildVariableViewRows(c.display), c.rows);
    }
    EXPECT_EQ(ArrayNameColour(1), 0xACE9FFu);
}

TEST(VariableRows, SelectionText)
{
    EXPECT_EQ(AssignmentTextForRow(L"s", L"\"hi\""), L"s = \"hi\"");
    EXPECT_EQ(AssignmentTextForRow(L"list[...]", L"{1,2}"), L"list[]");
    EXPECT_EQ(AssignmentTextForRow(L"GLobal Variables", L""), L"GLobal Variables");
    EXPECT_EQ(AssignmentTextForRow(L"", L"Global Variables start with GLB  (Ex: GLB_counter )"), L"");
    EXPECT_TRUE(IsArraySummaryName(L"a[...]"));
    EXPECT_FALSE(IsArraySummaryName(L"[...]"));
    EXPECT_TRUE(IsArrayItemName(L"a[3]"));
    EXPECT_FALSE(IsArrayItemName(L"a"));
}

TEST(VariableRows, TypedAssignment)
{
    const auto parsed = ParseVariableAssignment(L"  a =  7 ");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, "a");
    EXPECT_EQ(parsed->value, "7");
    EXPECT_EQ(ParseVariableAssignment(L"s = \"x = y\"")->value, "\"x = y\"");
    EXPECT_FALSE(ParseVariableAssignment(L"a 7"));
    EXPECT_FALSE(ParseVariableAssignment(L""));
}

TEST(VariableRows, PausedInAFunctionTheAssignmentGoesToItsVariables)
{
    basictest::ScriptRun run;
    run.Start("x = Twice(4)\nend\nfunction Twice(n)\n  r = n * 2\n  return r\n", {3});
    ASSERT_EQ(run.Kind(), BASIC_BREAK_POINT);
    CBasic& call = InnermostCall(run.m_basic);
    ASSERT_NE(&call, &run.m_basic);
    ASSERT_TRUE(call.SetVariableFromText("n", "10"));
    EXPECT_EQ(run.Find("n"), nullptr) << "the top level got no variable of that name";
    run.Resume(true);  // one step: r = n * 2
    ASSERT_EQ(run.Kind(), BASIC_STEP_POINT) << run.Message();
    EXPECT_EQ(InnermostCall(run.m_basic).m_Variables.at("r").FormatTyped(), "<int>20");
}

}  // namespace
