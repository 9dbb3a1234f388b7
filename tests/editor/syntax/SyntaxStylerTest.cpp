// The text control's colouring with the shipped settings: keywords, strings and comments by
// their colours, a block comment carried over lines, and links.
#include "editor/syntax/SyntaxStyler.h"
#include "res/TextResources.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class SyntaxStylerTest : public testing::Test {
protected:
    SyntaxStylerTest() { settings.LoadSettingsFromText(*FindTextResource(EDITOR_XML_SETTINGS, IDR_EDITOR_XML_SETTINGS)); }

    // One letter per byte: b blue, r red, g green, d dark red, p dark pink, . plain, L link.
    std::string Spans(std::string_view line, int& state)
    {
        static const std::map<COLORREF, char> letters = {
            {0xFF0000, 'b'}, {0x0000FF, 'r'}, {0x008000, 'g'}, {0x000096, 'd'}, {0x595978, 'p'}, {NO_COLOR, '.'}};
        std::vector<uint8_t> styles;
        state = styler.StyleLine(line, state, styles);
        std::string spans;
        for (uint8_t style : styles) {
            const StyleColors& colors = styler.Styles().at(style);
            spans += colors.link ? 'L' : letters.at(colors.color);
        }
        return spans;
    }

    SyntaxSettings settings;
    SyntaxStyler styler{settings};
};

TEST_F(SyntaxStylerTest, ColoursKeywordsStringsAndComments)
{
    const struct {
        const char* line;
        const char* spans;
    } cases[] = {
        {"print \"a // b\" // c", "bbbbb.rrrrrrrr.gggg"},
        {"x = Left(s, 2) 'q'", "....dddd.......rrr"},
        {"Print printx print", ".............bbbbb"},
        {"GLBcount_ = 1", "ppppppppp...."},
        {"a /* b */ print", "..ggggggg.bbbbb"},
        {"\"open", "rrrrr"},  // a string ends with its line
        {"", ""},
    };
    for (const auto& test : cases) {
        int state = 0;
        EXPECT_EQ(Spans(test.line, state), test.spans) << test.line;
        EXPECT_EQ(state, 0) << test.line;
    }
    // Every colour has one style of its own.
    int state = 0;
    std::vector<uint8_t> a, b;
    styler.StyleLine("print", state, a);
    styler.StyleLine("trace", state, b);
    EXPECT_EQ(a[0], b[0]);
}

TEST_F(SyntaxStylerTest, ABlockCommentRunsOnOverLines)
{
    int state = 0;
    EXPECT_EQ(Spans("x /* open", state), "..ggggggg");
    EXPECT_GT(state, 0);
    EXPECT_EQ(Spans("print \"still\"", state), "ggggggggggggg");
    EXPECT_EQ(Spans("end */ print", state), "gggggg.bbbbb");
    EXPECT_EQ(state, 0);
}

TEST_F(SyntaxStylerTest, FindsLinksAlsoInComments)
{
    int state = 0;
    const std::string line = "// see HTTP://x.org/a b";
    EXPECT_EQ(Spans(line, state), "gggggggLLLLLLLLLLLLLLgg");
    const auto link = styler.FindLinkAt(line, 10);
    ASSERT_TRUE(link);
    EXPECT_EQ(line.substr(link->start, link->end - link->start), "HTTP://x.org/a");
    EXPECT_FALSE(styler.FindLinkAt(line, 3));

    settings.m_Hyperlinks.enabled = false;
    EXPECT_EQ(Spans(line, state), "ggggggggggggggggggggggg");
}

}  // namespace
