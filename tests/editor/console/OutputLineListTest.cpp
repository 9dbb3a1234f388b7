// The output console's lines: splitting, continuation, colours carried on, the wrap, and the
// cap, whatever one call adds.
#include "editor/console/OutputLineList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Too wide: anything longer than 100 characters, as in a narrow window.
bool Narrow(const std::wstring& line) { return line.size() > 100; }
bool Wide(const std::wstring&) { return false; }

std::vector<std::wstring> Lines(const OutputLineList& list) { return {list.Lines().begin(), list.Lines().end()}; }

struct Add {
    std::wstring text;
    bool continueLast;
};

TEST(OutputLineList, SplitsTextIntoLines)
{
    const std::wstring blue = L"\a12,01";
    const struct {
        const char* name;
        std::vector<Add> adds;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"an empty line between two line feeds", {{L"a\n\nb", false}}, {L"a", L"", L"b"}},
        {"CR LF loses its CR; a CR elsewhere stays", {{L"abc\r\n", false}, {L"d\re", false}}, {L"abc", L"d\re"}},
        {"carriage returns before a line feed all go", {{L"x\r\r\ny", false}}, {L"x", L"y"}},
        {"a final line feed starts no line; the next text continues", {{L"abc\n", false}, {L"def", true}}, {L"abcdef"}},
        {"a completed line is not continued", {{L"abc", false}, {L"def", false}}, {L"abc", L"def"}},
        {"continuation splits the joined line", {{L"ab", false}, {L"c\nd", true}}, {L"abc", L"d"}},
        {"an empty text is an empty line", {{L"", false}}, {L""}},
        {"a lone line feed is one empty line", {{L"\n", false}}, {L""}},
        {"a TAB becomes five spaces", {{L"a\tb", false}}, {L"a     b"}},
        {"the colour goes on to the next line", {{blue + L"x\ny", false}}, {blue + L"x", blue + L"y"}},
        {"no colour carried from an empty part", {{L"\a04\n\nz", false}}, {L"\a04", L"", L"z"}},
        {"continuing an empty list adds a line", {{L"q", true}}, {L"q"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        OutputLineList list;
        for (const Add& add : test.adds)
            list.AddText(add.text, add.continueLast, Wide);
        EXPECT_EQ(Lines(list), test.lines);
    }
}

TEST(OutputLineList, WrapsOnceAtTheWrapLengthWhenTooWide)
{
    const std::wstring long200 = L"\a12,01" + std::wstring(194, L'x');
    OutputLineList list;
    list.AddText(long200, false, Narrow);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Lines()[0], long200.substr(0, 160));
    EXPECT_EQ(list.Lines()[1], L"\a12,01" + long200.substr(160));

    // 120 characters too wide for the window, but not longer than the wrap length.
    list.Clear();
    list.AddText(std::wstring(120, L'y'), false, Narrow);
    EXPECT_EQ(list.Count(), 1);

    // A wide enough window keeps 200 characters on one line.
    list.Clear();
    list.AddText(long200, false, Wide);
    EXPECT_EQ(list.Count(), 1);

    // One cut per line: a rest that is still too long stays whole until it is continued.
    list.Clear();
    list.AddText(std::wstring(400, L'z') + L"\n", false, Narrow);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Lines()[1].size(), 240u);
    list.AddText(L"!", true, Narrow);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Lines()[2].size(), 81u);
}

TEST(OutputLineList, KeepsTheCapWhateverOneCallAdds)
{
    std::wstring many;
    for (int i = 0; i < 10000; ++i)
        many += L"line " + std::to_wstring(i) + L"\n";
    OutputLineList oneCall;
    oneCall.AddText(many, false, Wide);
    ASSERT_EQ(oneCall.Count(), OUTPUT_MAX_LINES);
    EXPECT_EQ(oneCall.Lines().front(), L"line 9500");
    EXPECT_EQ(oneCall.Lines().back(), L"line 9999");

    OutputLineList manyCalls;
    for (int i = 0; i < 10000; ++i)
        manyCalls.AddText(L"line " + std::to_wstring(i), false, Wide);
    EXPECT_EQ(Lines(manyCalls), Lines(oneCall));

    // Held at the cap, a text with two line feeds still leaves the cap.
    manyCalls.AddText(L"a\nb\nc", false, Wide);
    EXPECT_EQ(manyCalls.Count(), OUTPUT_MAX_LINES);
    EXPECT_EQ(manyCalls.Lines().back(), L"c");
}

}  // namespace
