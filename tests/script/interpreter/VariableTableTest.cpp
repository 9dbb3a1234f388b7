// The variable table: elements of one-dimensional arrays kept in pages and every other name in
// a map, with the two kept apart by name only, and walks that see both.
#include "script/interpreter/VariableTable.h"
#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using basictest::ScriptRun;

namespace {

_Variable Int(int value)
{
    _Variable v;
    v.iValue = value;
    return v;
}

// Every name and its integer, as a walk sees them, in name order.
std::map<std::string, int> Walk(const VariableTable& table)
{
    std::map<std::string, int> seen;
    for (const auto& [name, value] : table)
        EXPECT_TRUE(seen.emplace(name, value.iValue).second) << "seen twice: " << name;
    EXPECT_EQ(seen.size(), table.size());
    return seen;
}

TEST(VariableTable, ElementsAndOtherNamesLiveSideBySide)
{
    VariableTable table;
    // Paged, and names that only look like elements: negative, leading zero, two
    // dimensions, no base, far out, not a number.
    const char* names[] = {"a[0]", "a[1023]", "a[1024]", "b[5]", "x", "a[]", "a[-1]", "a[01]", "a[1][2]", "[3]",
                           "a[16777216]", "a[x]", "a[99999999999]"};
    int i = 0;
    for (const char* name : names)
        table[name] = Int(++i);
    EXPECT_EQ(table.size(), std::size(names));
    i = 0;
    for (const char* name : names) {
        ++i;
        ASSERT_NE(table.Find(name), nullptr) << name;
        EXPECT_EQ(table.at(name).iValue, i) << name;
        EXPECT_EQ(table.find(name)->first, name);
        EXPECT_EQ(table.count(name), 1u);
    }
    EXPECT_EQ(table.Find("a[1]"), nullptr);
    EXPECT_EQ(table.find("a[2047]"), table.end());
    EXPECT_THROW(table.at("a[2]"), std::out_of_range);
    const std::map<std::string, int> seen = Walk(table);
    EXPECT_EQ(seen.at("a[1024]"), 3);
    EXPECT_EQ(seen.at("a[01]"), 8);
}

TEST(VariableTable, AnElementWrittenErasedAndMadeAgain)
{
    VariableTable table;
    table["a[3]"] = Int(7);
    _Variable* first = table.Find("a[3]");
    table["a[4]"] = Int(8);
    EXPECT_EQ(table.erase("a[3]"), 1u);
    EXPECT_EQ(table.erase("a[3]"), 0u);
    EXPECT_EQ(table.Find("a[3]"), nullptr);
    EXPECT_EQ(Walk(table), (std::map<std::string, int>{{"a[4]", 8}}));

    // Made again it starts as a default value, whatever the erased one held.
    bool added = false;
    _Variable& again = table.FindOrAdd("a[3]", &added);
    EXPECT_TRUE(added);
    EXPECT_EQ(again.FormatTyped(), "<int>0");
    EXPECT_EQ(&again, first) << "an element keeps its place";
    table.FindOrAdd("a[3]", &added);
    EXPECT_FALSE(added);

    // The last element of an array gone, the array goes; the others stay where they are.
    table["b[0]"] = Int(1);
    _Variable* b0 = table.Find("b[0]");
    table.erase("a[3]");
    table.erase("a[4]");
    EXPECT_EQ(table.Find("b[0]"), b0);
    EXPECT_EQ(Walk(table), (std::map<std::string, int>{{"b[0]", 1}}));
    table.erase(table.find("b[0]"));
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.begin(), table.end());
}

// Exchange stores a value and hands back what the name held, in a page and in the map alike.
TEST(VariableTable, AnExchangeHandsBackWhatTheNameHeld)
{
    for (const char* name : {"a[3]", "a[1][2]"}) {
        SCOPED_TRACE(name);
        VariableTable table;
        _Variable value = Int(7);
        EXPECT_FALSE(table.Exchange(name, value));
        EXPECT_EQ(table.at(name).iValue, 7);
        value = Int(8);
        EXPECT_TRUE(table.Exchange(name, value));
        EXPECT_EQ(value.iValue, 7);
        EXPECT_EQ(Walk(table), (std::map<std::string, int>{{name, 8}}));
    }
}

TEST(VariableTable, CopiesAreOfTheirOwn)
{
    VariableTable table;
    table["a[2000]"] = Int(1);
    table["x"] = Int(2);
    VariableTable copy = table;
    copy["a[2000]"] = Int(5);
    EXPECT_EQ(table.at("a[2000]").iValue, 1);
    EXPECT_EQ(Walk(copy), (std::map<std::string, int>{{"a[2000]", 5}, {"x", 2}}));
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(copy.size(), 2u);
}

// Whether a table holds a name of a global variable, element names included, as names come
// and go by every way there is.
TEST(VariableTable, TellsWhetherANameHasTheGlobalPrefix)
{
    VariableTable table;
    const auto has = [&table] { return table.HasNameWithGlobalPrefix(); };
    table["x"] = Int(1);
    table["xGLB"] = Int(1);
    EXPECT_FALSE(has());
    table["GLBa"] = Int(1);
    table["GLBa"] = Int(2);
    table.Set("GLBb", Int(1));
    table.Set("GLBb", Int(2));
    EXPECT_TRUE(has());
    EXPECT_EQ(table.erase("GLBa"), 1u);
    EXPECT_TRUE(has());
    VariableTable copy = table;
    EXPECT_EQ(table.erase("GLBb"), 1u);
    EXPECT_EQ(table.erase("GLBb"), 0u);
    EXPECT_FALSE(has());
    EXPECT_TRUE(copy.HasNameWithGlobalPrefix());
    // An element in a page, and one whose name keeps it among the other names.
    for (const char* element : {"GLBd[3]", "GLBd[03]"}) {
        table[element] = Int(1);
        EXPECT_TRUE(has()) << element;
        table.erase(element);
        EXPECT_FALSE(has()) << element;
    }
    copy.clear();
    EXPECT_FALSE(copy.HasNameWithGlobalPrefix());
    // Kept to a few names, the table forgets the global names it erased.
    table["GLBe"] = Int(1);
    table.KeepOnly({});
    EXPECT_FALSE(has());
}

// Kept to a few plain names, the table holds just those, where they were, and nothing else is
// found, walked or counted; names made afterwards come as new.
TEST(VariableTable, KeptToAFewNamesForgetsEveryOther)
{
    VariableTable table;
    for (const char* name : {"p", "q", "t", "a[]", "a[1][2]", "x[5]", "x[3000]", "y[0]"})
        table[name] = Int(4);
    table["p"] = Int(1);
    table["q"] = Int(2);
    _Variable* const kept[] = {table.Find("q"), table.Find("p")};
    table.KeepOnly(kept);
    EXPECT_EQ(Walk(table), (std::map<std::string, int>{{"p", 1}, {"q", 2}}));
    EXPECT_EQ(table.Find("p"), kept[1]);
    EXPECT_EQ(table.Find("q"), kept[0]);
    for (const char* gone : {"t", "a[]", "a[1][2]", "x[5]", "x[3000]", "y[0]"}) {
        EXPECT_EQ(table.Find(gone), nullptr) << gone;
        EXPECT_EQ(table.count(gone), 0u) << gone;
    }
    _Variable _;
    EXPECT_FALSE(table.CopyElement("x", 5, _, 0, nullptr));
    bool added = false;
    EXPECT_EQ(table.FindOrAdd("x[5]", &added).FormatTyped(), "<int>0");
    EXPECT_TRUE(added);
    EXPECT_EQ(table.FindOrAdd("t", &added).FormatTyped(), "<int>0");
    EXPECT_TRUE(added);
    EXPECT_EQ(table.size(), 4u);
}

TEST(VariableTable, ElementsKeepEveryFieldWhateverFormTheirPageTakes)
{
    // Values without text, as a page of numbers keeps them, then a text that makes it keep whole
    // values: each must read back field for field, before and after, copied and walked.
    std::vector<_Variable> values(5);
    values[0].type = VAR_FLOAT;
    values[0].fValue = -0.0f;
    values[0].iValue = 7;  // a float keeps the integer it held
    values[0].bInitialised = 1;
    values[1].type = VAR_STRING;  // an empty string
    values[2].type = VAR_REFERENCE;
    values[2].bInitialised = 1;
    values[3].iValue = -5;
    values[3].fValue = 2.5f;
    values[4].type = VAR_INT;
    values[4].iValue = 12;
    values[4].text = "12";  // an integer that was a string keeps its text
    VariableTable table;
    for (std::size_t i = 0; i < 4; ++i)
        table.Set("a[" + std::to_string(i) + "]", values[i]);
    // Looked at through a constant table first, which leaves the form, then handed out.
    const auto expectAll = [&](VariableTable& seen, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::string name = "a[" + std::to_string(i) + "]";
            EXPECT_TRUE(std::as_const(seen).find(name)->second == values[i]) << name;
            EXPECT_TRUE(*seen.Find(name) == values[i]) << name;
        }
    };
    VariableTable numbers = table;
    _Variable read;
    read.text = "old";
    ASSERT_TRUE(table.CopyElement("a", 0, read, 0, nullptr));
    EXPECT_TRUE(read == values[0]);
    table.Set("a[4]", values[4]);
    expectAll(table, 5);
    expectAll(numbers, 4);
}

TEST(VariableTable, ScriptsSeeArraysAsBefore)
{
    ScriptRun run;
    run.Start("for i = 0 to 2999\na[i] = i\nnext i\nGLBa[7] = 7\nGLBa[8] = 8\nGLBa[8] = 0\n"
              "n = LAST(a[])\nprint a[2999]\na[] = {}\na[5] = 1\nprintln ' ', a[]");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("n"), "<int>2999");
    EXPECT_EQ(run.Output().front(), "2999 [1]");
    // Global elements are kept between runs; an emptied one is not.
    EXPECT_EQ(run.m_basic.m_GlobalStore.count("GLBa[7]"), 1u);
    EXPECT_EQ(run.m_basic.m_GlobalStore.count("GLBa[8]"), 0u);
}

}  // namespace
