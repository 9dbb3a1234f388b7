// The console's colour escapes as the painter and the copy commands read them.
#include "editor/console/OutputColorCode.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputColorCode, ReadsEscapesAsThePainterDoes)
{
    const struct {
        std::wstring text;
        int foreground;
        int background;
        size_t length;
    } cases[] = {
        {L"\a", -1, -1, 1},            // BEL at the very end changes nothing
        {L"\a9", 9, -1, 2},            // lime
        {L"\a12,5x", 12, 5, 5},        // light blue on maroon
        {L"\a12,01x", 12, 1, 6},       // the full form
        {L"\a12x", 12, -1, 3},         // two digits
        {L"\a1x2", 1, -1, 2},          // the second character is no digit: one character
        {L"\ax", 0, -1, 2},            // a letter reads as 0: white
        {L"\a4, x", 4, 0, 4},          // red on white: the blank field reads as 0
        {L"\a4,", 4, 0, 3},            // an empty background field reads as 0
        {L"\a99", -1, -1, 3},          // outside the palette: no change
        {L"\a16,20", -1, -1, 6},
        {L"\a-1,15", -1, 15, 6},
        {L"\ab,12", 0, 12, 5},         // a comma in second place makes two parts
        {L"\a123,4", 12, -1, 3},       // the comma in fourth place does not
    };
    for (const auto& test : cases) {
        const OutputColorCode code = ParseColorCode(test.text);
        SCOPED_TRACE(testing::PrintToString(test.text));
        EXPECT_EQ(code.foreground, test.foreground);
        EXPECT_EQ(code.background, test.background);
        EXPECT_EQ(code.length, test.length);
    }
}

TEST(OutputColorCode, TrailingCodeAndPlainText)
{
    EXPECT_EQ(GetTrailingColorCode(L"\a12,01abc"), L"\a12,01");
    EXPECT_EQ(GetTrailingColorCode(L"\a4 12 and more"), L"\a412");
    EXPECT_EQ(GetTrailingColorCode(L"\a4x"), L"");  // shorter than 4
    EXPECT_EQ(GetTrailingColorCode(L"plain text"), L"");
    EXPECT_EQ(GetTrailingColorCode(L"\a01a\a07,01b"), L"\a07,01");

    EXPECT_EQ(PlainOutputLine(L">"), L">");
    EXPECT_EQ(PlainOutputLine(L">\a12,01Script"), L"Script");
    EXPECT_EQ(PlainOutputLine(L"\a12,01>x"), L">x");
    EXPECT_EQ(PlainOutputLine(L">>a\a9b\ac"), L">ab");  // the letter after a BEL is its field
    EXPECT_EQ(PlainOutputLine(L"end\a"), L"end");
}

}  // namespace
