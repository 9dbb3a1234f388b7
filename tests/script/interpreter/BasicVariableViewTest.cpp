// The rows of the debugger's variables view: one variable's row, the rows of all variables
// with array summaries, an opened array's items, the limits and the order.
#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

#include <algorithm>

using basictest::ScriptRun;

namespace {

_Variable Value(int type, int i, float f, const std::string& text, bool initialised = true)
{
    _Variable value;
    value.type = type;
    value.iValue = i;
    value.fValue = f;
    value.text = text;
    value.bInitialised = initialised ? 1 : 0;
    return value;
}

std::vector<std::wstring> Fill(CBasic& basic, std::vector<std::wstring> rows = {})
{
    basic.FillVariableForDisplay(&rows);
    return rows;
}

TEST(BasicVariableView, OneVariablesRow)
{
    struct Case {
        const wchar_t* name;
        _Variable value;
        std::wstring row;
    };
    const std::string sixtyOne(61, 'x');
    const Case cases[] = {
        {L"n", Value(VAR_INT, -5, 0, ""), L"n|int|-5"},
        {L"n", Value(VAR_INT, 2147483647, 0, ""), L"n|int|INT_MAX (2147483647)"},
        {L"f", Value(VAR_FLOAT, 0, 0.0f, ""), L"f|float|0.0"},
        {L"f", Value(VAR_FLOAT, 0, 2.5f, ""), L"f|float|2.500000"},
        {L"s", Value(VAR_STRING, 0, 0, ""), L"s|string|<empty>"},
        {L"s", Value(VAR_STRING, 0, 0, "a\nb\tc"), L"s|string|\"a\\nb\\tc\""},
        {L"s", Value(VAR_STRING, 0, 0, sixtyOne), L"s|string|\"" + std::wstring(60, L'x') + L"...\""},
        {L"s", Value(VAR_STRING, 0, 0, "caf\xC3\xA9"), L"s|string|\"caf\u00E9\""},
        {L"r[]", Value(VAR_REFERENCE, 0, 0, "a[]"), L"r|*ref|->a[...]"},
        {L"d", Value(VAR_INT, 0, 0, "", false), L"d|int|0|NULL"},
        {L"e", Value(VAR_STRING, 0, 0, "", false), L"e|string|<empty>|NULL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBasic::FormatVariableLine(c.name, c.value), c.row) << c.name;
}

TEST(BasicVariableView, ArraysAreSummarisedAndOpenedByName)
{
    ScriptRun run;
    run.Start("x = 1\na[] = {1, 2, 3, 4, 5}\ndeclare d as FLOAT");
    const std::vector<std::wstring> all = {L"a[...]|int|[1,2,3,4,5]|1", L"d|float|0.0|NULL", L"x|int|1"};
    EXPECT_EQ(Fill(run.m_basic), all);

    const std::vector<std::wstring> opened = {L"a[0]|int|1|1", L"a[1]|int|2|1", L"a[2]|int|3|1", L"a[3]|int|4|1",
                                              L"a[4]|int|5|1", L"d|float|0.0|NULL", L"x|int|1"};
    EXPECT_EQ(Fill(run.m_basic, {L"a[...]|int|[1,2,3,4,5]|1"}), opened);
}

TEST(BasicVariableView, RowsComeInNameAndIndexOrder)
{
    CBasic basic;
    for (const int index : {10, 2, 1})
        basic.m_Variables["b[" + std::to_string(index) + "]"] = Value(VAR_STRING, 0, 0, "v");
    basic.m_Variables["a"] = Value(VAR_INT, 1, 0, "");
    const std::vector<std::wstring> rows = Fill(basic, {L"b"});
    const std::vector<std::wstring> expected = {L"a|int|1", L"b[1]|string|\"v\"|1", L"b[2]|string|\"v\"|1",
                                                L"b[10]|string|\"v\"|1"};
    EXPECT_EQ(rows, expected);

    // A long summary is cut after 60 characters.
    for (int i = 0; i < 30; ++i)
        basic.m_Variables["c[" + std::to_string(i) + "]"] = Value(VAR_INT, 1000 + i, 0, "");
    const std::vector<std::wstring> summary = Fill(basic);
    const auto found = std::find_if(summary.begin(), summary.end(),
                                    [](const std::wstring& row) { return row.rfind(L"c[...]", 0) == 0; });
    ASSERT_NE(found, summary.end());
    EXPECT_EQ(found->substr(0, found->rfind(L'|')),
              L"c[...]|int|[1000,1001,1002,1003,1004,1005,1006,1007,1008,1009,1010,1011....");
}

TEST(BasicVariableView, ListsAreLimited)
{
    CBasic basic;
    for (int i = 0; i < 150; ++i)
        basic.m_Variables["big[" + std::to_string(i) + "]"] = Value(VAR_INT, i, 0, "");
    const std::vector<std::wstring> items = Fill(basic, {L"big[...]"});
    ASSERT_EQ(items.size(), 101u);
    EXPECT_EQ(items.front(),
              L"big[ ]|>>>>|Array too long, displaying only 100 items (may not be in sequence)|1");

    for (int i = 0; i < 600; ++i)
        basic.m_Variables["v" + std::to_string(i)] = Value(VAR_INT, i, 0, "");
    const std::vector<std::wstring> rows = Fill(basic);
    // 500 variables, the notice, and the array's summary all the same.
    ASSERT_EQ(rows.size(), 502u);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), L"<var>|<<<<| Displaying only first 500 variables|"), 1);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::wstring& row) { return row.rfind(L"big[...]", 0) == 0; }),
              1);
}

// A summary shows the start of the values; what it shows depends on every value all the same: a
// text that is no UTF-8 far behind the start makes the whole row read as Windows-1252.
TEST(BasicVariableView, ASummaryOfLongTextsShowsTheirStart)
{
    CBasic basic;
    for (int i = 0; i < 400; ++i) {
        basic.m_Variables["t[" + std::to_string(i) + "]"] = Value(VAR_STRING, 0, 0, std::string(65536, 'x') + "\xC3\xA9");
        basic.m_Variables["u[" + std::to_string(i) + "]"] = Value(VAR_STRING, 0, 0, "\xC3\xA9 y");
    }
    basic.m_Variables["u[399]"] = Value(VAR_STRING, 0, 0, "\xE9");
    const std::vector<std::wstring> rows = Fill(basic);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], L"t[...]|string|[\"" + std::wstring(58, L'x') + L"....|1");
    EXPECT_EQ(rows[1].substr(0, 28), L"u[...]|string|[\"\u00C3\u00A9 y\",\"\u00C3\u00A9 y\"");
}

TEST(BasicVariableView, ActiveViewShowsTheInnermostCall)
{
    ScriptRun run;
    run.Start("GLBg = 4\nouter = 1\nr = f(2)\nend\nfunction f(p)\nlocal = p\nreturn 0", {5});
    ASSERT_EQ(run.Kind(), BASIC_BREAK_POINT);
    std::vector<std::wstring> rows;
    run.m_basic.FillActiveVariableDisplay(&rows);
    const std::vector<std::wstring> expected = {L"GLBg|int|4", L"p|int|2"};
    EXPECT_EQ(rows, expected);
    run.m_basic.FillActiveVariableDisplay(nullptr);
}

// A call that finds the parameters of the last call in place shows, paused, none of the variables
// or arrays the earlier calls made.
TEST(BasicVariableView, APausedCallShowsNothingOfTheCallsBefore)
{
    ScriptRun run;
    run.Start("for i = 1 to 3\nr = f(i)\nnext i\nend\nfunction f(p)\nif p == 3 then\nq = p\nendif\n"
              "t = p * 2\nla[p] = t\nlc[1][2] = t\nreturn t + q",
              {6});
    ASSERT_EQ(run.Kind(), BASIC_BREAK_POINT);
    std::vector<std::wstring> rows;
    run.m_basic.FillActiveVariableDisplay(&rows);
    EXPECT_EQ(rows, std::vector<std::wstring>{L"p|int|3"});
    run.m_breakLines.clear();
    run.Resume();
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("r"), "<int>9");
}

}  // namespace
