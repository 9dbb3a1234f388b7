#include "script/support/SortStringArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> SortByIndex(const std::vector<std::pair<std::string, std::uint32_t>>& values)
{
    CSortStringArray list;
    for (const auto& [value, index] : values)
        list.Add(value, index);
    list.QuickSortIndexed(0, list.GetSize() - 1, 0);
    std::vector<std::string> sorted;
    for (int i = 0; i < list.GetSize(); ++i)
        sorted.push_back(list.GetAtOrEmpty(i));
    return sorted;
}

std::vector<std::wstring> SortRows(const std::vector<std::wstring>& rows)
{
    CSortStringArray list;
    for (const std::wstring& row : rows)
        list.AddItem(row);
    list.QuickSortPaired(0, list.GetItemCount() - 1, 0);
    std::vector<std::wstring> sorted;
    for (int i = 0; i < list.GetItemCount(); ++i)
        sorted.push_back(list.GetAtOrEmptyW(i));
    return sorted;
}

}  // namespace

TEST(SortStringArray, ValuesSortByUnsignedIndex)
{
    struct Case {
        std::vector<std::pair<std::string, std::uint32_t>> values;
        std::vector<std::string> sorted;
    };
    const Case cases[] = {
        {{}, {}},
        {{{"x", 4}}, {"x"}},
        {{{"ten", 10}, {"two", 2}, {"one", 1}}, {"one", "two", "ten"}},
        // -1 read into an unsigned index is the largest key
        {{{"minus", static_cast<std::uint32_t>(-1)}, {"zero", 0}, {"big", 4000000000u}}, {"zero", "big", "minus"}},
        {{{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}}, {"1", "2", "3", "4", "5"}},
        {{{"5", 5}, {"4", 4}, {"3", 3}, {"2", 2}, {"1", 1}}, {"1", "2", "3", "4", "5"}},
        // Not stable: equal keys come out in the order the partition steps leave them.
        {{{"a", 2}, {"b", 1}, {"c", 2}, {"d", 1}}, {"d", "b", "c", "a"}},
        {{{"a", 7}, {"b", 7}, {"c", 7}}, {"a", "b", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortByIndex(c.values), c.sorted);
}

TEST(SortStringArray, RowsSortByNameThenIndex)
{
    struct Case {
        std::vector<std::wstring> rows;
        std::vector<std::wstring> sorted;
    };
    const Case cases[] = {
        {{L"b|int|1", L"a[10]|int|2", L"a[2]|int|3", L"a|int|4"},
         {L"a|int|4", L"a[2]|int|3", L"a[10]|int|2", L"b|int|1"}},
        // six digits sort by text, so 100000 comes before 99999
        {{L"a[99999]|int|0", L"a[100000]|int|0"}, {L"a[100000]|int|0", L"a[99999]|int|0"}},
        // "-0005" sorts before "00000"
        {{L"a[0]|int|0", L"a[-5]|int|0"}, {L"a[-5]|int|0", L"a[0]|int|0"}},
        {{L"m[1][12]|int|0", L"m[1][3]|int|0", L"m[0][99]|int|0"},
         {L"m[0][99]|int|0", L"m[1][3]|int|0", L"m[1][12]|int|0"}},
        // only the name field is part of the key: equal keys keep the partition's order
        {{L"v|z", L"v|a", L"v|m"}, {L"v|z", L"v|a", L"v|m"}},
        // keys compare as UTF-16 units: a surrogate pair (0xD83C...) sorts before U+FF21
        {{L"\uFF21|x", L"\U0001F3B9|x", L"Z|x"}, {L"Z|x", L"\U0001F3B9|x", L"\uFF21|x"}},
        {{L"ab|x", L"a|x", L"B|x"}, {L"B|x", L"a|x", L"ab|x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortRows(c.rows), c.sorted);
}

TEST(SortStringArray, IndexKeyTakesOutTheFirstBracketGroup)
{
    struct Case {
        std::wstring text;
        std::wstring key;
        std::wstring rest;
    };
    const Case cases[] = {
        {L"a[3]", L"00003", L"a"},
        {L"a[1][12]", L"00001", L"a[12]"},
        {L"a", L"", L"a"},
        {L"a[3", L"", L"a3"},  // no "]": the "[" goes, no key
        {L"a[]", L"00000", L"a"},
        {L"a[...]", L"00000", L"a"},
        {L"a[x7]", L"00000", L"a"},
        {L"a[ 7z]", L"00007", L"a"},
        {L"a[+42]b", L"00042", L"ab"},
        {L"a[-5]", L"-0005", L"a"},
        {L"a[100000]", L"100000", L"a"},
        {L"a[99999999999]", L"2147483647", L"a"},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        EXPECT_EQ(CSortStringArray::MakeIndexKey(text), c.key) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(SortStringArray, ReadingOutsideTheListGivesEmptyText)
{
    CSortStringArray list;
    list.Add("v", 1);
    list.AddItem(L"a|int|1");
    EXPECT_EQ(list.GetAtOrEmpty(0), "v");
    EXPECT_EQ(list.GetAtOrEmpty(1), "");
    EXPECT_EQ(list.GetAtOrEmpty(-1), "");
    EXPECT_EQ(list.GetAtOrEmptyW(0), L"a|int|1");
    EXPECT_EQ(list.GetAtOrEmptyW(1), L"");
    EXPECT_EQ(list.GetAtOrEmptyW(-1), L"");
}

TEST(SortStringArray, PartitionThenSortBothSides)
{
    // The way callers sort rows: one partition, then each side on its own.
    CSortStringArray list;
    for (const wchar_t* row : {L"d", L"b", L"e", L"a", L"c"})
        list.AddItem(row);
    const int split = list.PartitionPaired(0, 4, 0);
    EXPECT_EQ(list.GetAtOrEmptyW(split), L"d");
    for (int i = 0; i < split; ++i)
        EXPECT_LT(list.GetAtOrEmptyW(i), L"d");
    for (int i = split + 1; i < 5; ++i)
        EXPECT_GT(list.GetAtOrEmptyW(i), L"d");
    list.QuickSortPaired(0, split - 1, 0);
    list.QuickSortPaired(split + 1, 4, split + 1);
    std::wstring joined;
    for (int i = 0; i < list.GetItemCount(); ++i)
        joined += list.GetAtOrEmptyW(i);
    EXPECT_EQ(joined, L"abcde");
}
