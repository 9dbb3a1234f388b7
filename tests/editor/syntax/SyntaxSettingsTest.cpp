// The syntax settings reader: the shipped settings text read into its tables, the element and
// value rules case by case, and the colour rules.
#include "editor/syntax/SyntaxSettings.h"
#include "res/TextResources.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

SyntaxSettings Shipped()
{
    SyntaxSettings settings;
    const auto text = FindTextResource(EDITOR_XML_SETTINGS, IDR_EDITOR_XML_SETTINGS);
    EXPECT_TRUE(text.has_value());
    settings.LoadSettingsFromText(text.value_or(""));
    return settings;
}

TEST(ShippedSyntaxSettings, ResourceIsCrLfTextFoundByTypeAndId)
{
    const auto text = FindTextResource(EDITOR_XML_SETTINGS, IDR_EDITOR_XML_SETTINGS);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->starts_with("<SETTINGS>\r\n"));
    EXPECT_TRUE(text->ends_with("</SETTINGS>\r\n"));
    EXPECT_EQ(text->find('\0'), std::string_view::npos);
    size_t lineFeeds = 0;
    for (size_t at = 0; at < text->size(); ++at) {
        if ((*text)[at] == '\n') {
            ++lineFeeds;
            EXPECT_EQ((*text)[at - 1], '\r') << "at " << at;
        }
    }
    EXPECT_GT(lineFeeds, 100u);
    EXPECT_FALSE(FindTextResource(EDITOR_XML_SETTINGS, 157));
    EXPECT_FALSE(FindTextResource("EDITOR_SETTINGS", IDR_EDITOR_XML_SETTINGS));
}

TEST(ShippedSyntaxSettings, OptionsAndKeywordGroups)
{
    const SyntaxSettings settings = Shipped();
    EXPECT_EQ(settings.m_strWordDelimeters, " \t\n,./?<>;:\\\"'{[}]~`%^&*()-+=!");
    EXPECT_EQ(settings.m_strSpecialDelimiters, ";.{}\n");
    EXPECT_EQ(settings.m_strIntelliSenseChars, ".>:");
    EXPECT_TRUE(settings.m_BlockEscapes.empty());
    EXPECT_EQ(settings.m_clrText, NO_COLOR);
    EXPECT_EQ(settings.m_clrSelBack, NO_COLOR);

    EXPECT_EQ(settings.m_WordColors.size(), 30u + 22 + 28 + 4 + 12 + 16 + 2);
    const struct {
        const char* word;
        COLORREF color;
    } words[] = {
        {"print", 0xFF0000},     {"MIDInote", 0xFF0000},     {"INT", 0xFF00FF},     {"NOTE_OFF", 0xFF00FF},
        {"Left", 0x000096},      {"RegexSearch", 0x000096},  {"GetTime", 0x014474}, {"hex2dec", 0x808000},
        {"SendMIDI", 0x800080},  {"NULL", 0x800080},         {"#const", 0x808080},  {"#define", 0x808080},
        {"true", 0xFF0000},      {"TRUE", 0x800080},
    };
    for (const auto& expected : words) {
        SCOPED_TRACE(expected.word);
        const SyntaxColor* color = settings.FindWordColor(expected.word);
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(color->color, expected.color);
        EXPECT_EQ(color->lighterColor, LightenColor(expected.color));
        EXPECT_EQ(color->backColor, NO_COLOR);
        EXPECT_TRUE(color->caseSensitive);
    }
    EXPECT_EQ(settings.FindWordColor("PRINT"), nullptr);
    EXPECT_EQ(settings.FindWordColor("Print"), nullptr);
}

TEST(ShippedSyntaxSettings, ColourBlocksLongestStartFirst)
{
    const SyntaxSettings settings = Shipped();
    const struct {
        const char* start;
        const char* end;
        COLORREF color;
        bool wholeText;
    } expected[] = {
        {"GLB", "_", 0x595978, false}, {"//", "", 0x008000, false}, {"/*", "*/", 0x008000, true},
        {"'", "'", 0x0000FF, false},   {"\"", "\"", 0x0000FF, false},
    };
    ASSERT_EQ(settings.m_ColorBlocks.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const ColorBlock& block = settings.m_ColorBlocks[i];
        EXPECT_EQ(block.start, expected[i].start);
        EXPECT_EQ(block.end, expected[i].end);
        EXPECT_EQ(block.color, expected[i].color);
        EXPECT_EQ(block.backColor, NO_COLOR);
        EXPECT_EQ(block.wholeText, expected[i].wholeText);
        EXPECT_TRUE(block.caseSensitive);
        EXPECT_FALSE(block.wholeWord);
    }
}

TEST(ShippedSyntaxSettings, OutlineAndHyperlinks)
{
    const SyntaxSettings settings = Shipped();
    const OutlineSettings& outline = settings.m_Outline;
    EXPECT_FALSE(outline.caseSensitive);
    EXPECT_FALSE(outline.wholeWords);
    EXPECT_EQ(outline.escapes, (std::vector<std::string>{"\\\"", "\\\\"}));
    EXPECT_EQ(outline.delimiters, settings.m_strWordDelimeters);
    const struct {
        const char* start;
        const char* end;
        const char* replace;
        bool nested;
        bool ignore;
        std::vector<std::string> keywords;
    } expected[] = {
        {"\"", "\"", "", false, true, {}},
        {"//", "\n", "/**/", false, true, {}},
        {"'", "'", "''", false, true, {}},
        {"IF", "ENDIF", "If ... Then ... EndIf", true, false, {}},
        {"THEN", "ENDIF", "Then ... End If", true, false, {"IF"}},
        {"ELSEIF", "ENDIF", "", true, true, {}},
        {"CONTINUE", "\n", "", false, true, {}},
        {"EXIT", "\n", "", false, true, {}},
        {"DO", "LOOP", "Do ... Loop ...", true, false, {}},
        {"FOR", "NEXT", "For ... Next ...", true, false, {}},
        {"'{\n", "'}", "{... User block ...}", true, false, {}},
        {"/*", "*/", "/**/", false, false, {}},
    };
    ASSERT_EQ(outline.blockTypes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i + 1);
        const OutlineBlockType& type = outline.blockTypes[i];
        EXPECT_EQ(type.start, expected[i].start);
        EXPECT_EQ(type.end, expected[i].end);
        EXPECT_EQ(type.replace, expected[i].replace);
        EXPECT_EQ(type.allowNested, expected[i].nested);
        EXPECT_EQ(type.ignore, expected[i].ignore);
        EXPECT_EQ(type.keywords, expected[i].keywords);
    }

    const HyperlinkSettings& links = settings.m_Hyperlinks;
    EXPECT_TRUE(links.enabled);
    EXPECT_TRUE(links.highlight);
    EXPECT_EQ(links.color, HyperlinkSettings{}.color);
    EXPECT_EQ(links.prefixes, (std::vector<std::string>{"http://", "ftp://", "mailto:", "news://", "file://",
                                                         "telnet://", "gopher://", "prospero://", "wais://", "nntp://"}));
}

TEST(SyntaxSettingsReader, ElementAndValueRules)
{
    using Check = std::function<void(const SyntaxSettings&)>;
    const struct {
        const char* name;
        const char* text;
        Check check;
    } cases[] = {
        {"a quoted character list keeps its inner blanks", R"(<OPTIONS><WordDelimeters>  " ;"  </WordDelimeters></OPTIONS>)",
         [](const SyntaxSettings& s) { EXPECT_EQ(s.m_strWordDelimeters, " ;"); }},
        {"without quotes the blanks are trimmed", "<OPTIONS><WordDelimeters> ; </WordDelimeters></OPTIONS>",
         [](const SyntaxSettings& s) { EXPECT_EQ(s.m_strWordDelimeters, ";"); }},
        {"escapes and letter pairs in character lists",
         R"(<OPTIONS><SpecialDelimiters>\t\n\r\bLTGTAMP</SpecialDelimiters><EscapeSequences><EscapeSequence>\"</EscapeSequence><EscapeSequence>"x"</EscapeSequence></EscapeSequences></OPTIONS>)",
         [](const SyntaxSettings& s) {
             EXPECT_EQ(s.m_strSpecialDelimiters, "\t\n\r\b<>&");
             EXPECT_EQ(s.m_BlockEscapes, (std::vector<std::string>{"\\\"", "x"}));
         }},
        {"LT inside a word: FILTER becomes FI<ER",
         "<OUTLINE_DATA><BLOCKS><BLOCK><Start>FILTER</Start><End>x</End></BLOCK></BLOCKS></OUTLINE_DATA>",
         [](const SyntaxSettings& s) {
             ASSERT_EQ(s.m_Outline.blockTypes.size(), 1u);
             EXPECT_EQ(s.m_Outline.blockTypes[0].start, "FI<ER");
             EXPECT_EQ(s.m_Outline.blockTypes[0].replace, "...");
             EXPECT_TRUE(s.m_Outline.blockTypes[0].allowNested);
             EXPECT_FALSE(s.m_Outline.blockTypes[0].ignore);
         }},
        {"missing sections: only word colours and colour blocks are emptied", "<SETTINGS>nothing here</SETTINGS>",
         [](const SyntaxSettings& s) {
             EXPECT_TRUE(s.m_WordColors.empty());
             EXPECT_TRUE(s.m_ColorBlocks.empty());
             EXPECT_EQ(s.m_strWordDelimeters, " \t\n,./?<>;:\\\"'{[}]~`%^&*()-+=!");
             EXPECT_EQ(s.m_Outline.blockTypes.size(), 12u);
             EXPECT_TRUE(s.m_Hyperlinks.enabled);
         }},
        {"an opening tag without its closing tag counts as absent", "<COLOR_DATA><KEYWORDS><Color>\"red\"</Color><Keyword>x</Keyword>",
         [](const SyntaxSettings& s) { EXPECT_TRUE(s.m_WordColors.empty()); }},
        {"the later of two groups wins; a group that is not case-sensitive stores upper case",
         "<COLOR_DATA><KEYWORDS><Color>\"red\"</Color><Keyword>print</Keyword></KEYWORDS>"
         "<KEYWORDS><Color>\"green\"</Color><Keyword>print</Keyword></KEYWORDS>"
         "<KEYWORDS><CaseSensitive>false</CaseSensitive><Color>FF0000</Color><BackColor>\"white\"</BackColor><Keyword>Mid</Keyword></KEYWORDS></COLOR_DATA>",
         [](const SyntaxSettings& s) {
             ASSERT_EQ(s.m_WordColors.size(), 2u);
             EXPECT_EQ(s.m_WordColors.at("print").color, 0x00FF00);
             EXPECT_EQ(s.m_WordColors.at("MID").color, 0x0000FF);
             EXPECT_EQ(s.m_WordColors.at("MID").backColor, 0xFFFFFF);
             EXPECT_FALSE(s.m_WordColors.at("MID").caseSensitive);
             ASSERT_NE(s.FindWordColor("mId"), nullptr);
         }},
        {"a group without Color is skipped, also when it has a BackColor",
         "<COLOR_DATA><KEYWORDS><BackColor>FF0000</BackColor><Keyword>a</Keyword></KEYWORDS>"
         "<KEYWORDS><Color>\"red\"</Color><Keyword>b</Keyword></KEYWORDS></COLOR_DATA>",
         [](const SyntaxSettings& s) {
             EXPECT_EQ(s.m_WordColors.count("a"), 0u);
             EXPECT_EQ(s.m_WordColors.count("b"), 1u);
         }},
        {"a WORD without Val ends the WORDS; later ones are lost",
         "<COLOR_DATA><WORDS><WORD><Val>one</Val><Color>\"red\"</Color></WORD><WORD><Color>\"red\"</Color></WORD>"
         "<WORD><Val>three</Val><Color>\"red\"</Color></WORD></WORDS></COLOR_DATA>",
         [](const SyntaxSettings& s) {
             EXPECT_EQ(s.m_WordColors.count("one"), 1u);
             EXPECT_EQ(s.m_WordColors.count("three"), 0u);
         }},
        {"a second whole-text block is dropped, and so are over-long delimiters in colour blocks",
         "<COLOR_DATA><BLOCKS><BLOCK><Start>/*</Start><End>*/</End><WholeText>true</WholeText></BLOCK>"
         "<BLOCK><Start>(*</Start><End>*)</End><WholeText>TRUE</WholeText></BLOCK>"
         "<BLOCK><Start>REMARK</Start></BLOCK><BLOCK><Start>rem</Start><CaseSensitive>no</CaseSensitive></BLOCK>"
         "<BLOCK><End>x</End></BLOCK><BLOCK><Start>lost</Start></BLOCK></BLOCKS></COLOR_DATA>"
         "<OUTLINE_DATA><BLOCKS><BLOCK><Start>REMARK</Start><End>x</End></BLOCK></BLOCKS></OUTLINE_DATA>",
         [](const SyntaxSettings& s) {
             ASSERT_EQ(s.m_ColorBlocks.size(), 2u);
             EXPECT_EQ(s.m_ColorBlocks[0].start, "REM");  // "no" is not "true": not case-sensitive
             EXPECT_EQ(s.m_ColorBlocks[0].color, NO_COLOR);
             EXPECT_EQ(s.m_ColorBlocks[1].start, "/*");
             ASSERT_EQ(s.m_Outline.blockTypes.size(), 1u);
             EXPECT_EQ(s.m_Outline.blockTypes[0].start, "REMARK");
         }},
        {"a block that is not case-sensitive keeps upper case delimiters",
         "<COLOR_DATA><BLOCKS><BLOCK><Start>rem</Start><End>x</End><CaseSensitive>False</CaseSensitive></BLOCK></BLOCKS></COLOR_DATA>",
         [](const SyntaxSettings& s) {
             ASSERT_EQ(s.m_ColorBlocks.size(), 1u);
             EXPECT_EQ(s.m_ColorBlocks[0].start, "REM");
             EXPECT_EQ(s.m_ColorBlocks[0].end, "X");
         }},
        {"nested BLOCKS yield their blocks in document order",
         "<COLOR_DATA><BLOCKS><BLOCKS><BLOCK><Start>a</Start></BLOCK></BLOCKS><BLOCK><Start>b</Start></BLOCK></BLOCKS></COLOR_DATA>",
         [](const SyntaxSettings& s) {
             ASSERT_EQ(s.m_ColorBlocks.size(), 2u);
             EXPECT_EQ(s.m_ColorBlocks[0].start, "b");  // equal lengths: the later first
             EXPECT_EQ(s.m_ColorBlocks[1].start, "a");
         }},
        {"an outline block with an empty End becomes an escape; one without End ends the list",
         "<OUTLINE_DATA><CaseSensitive>TRUE</CaseSensitive><WholeWords>True</WholeWords><BLOCKS>"
         "<BLOCK><Start>@</Start><End></End></BLOCK><BLOCK><Start>A</Start><End>B</End><OneLine>1</OneLine>"
         "<AllowNestedBlocks>no</AllowNestedBlocks><Ignore>true</Ignore><KEYWORDS><Keyword>k1</Keyword><Keyword>k2</Keyword></KEYWORDS></BLOCK>"
         "<BLOCK><Start>C</Start></BLOCK><BLOCK><Start>D</Start><End>E</End></BLOCK></BLOCKS></OUTLINE_DATA>",
         [](const SyntaxSettings& s) {
             EXPECT_EQ(s.m_Outline.escapes, (std::vector<std::string>{"@"}));
             ASSERT_EQ(s.m_Outline.blockTypes.size(), 1u);
             EXPECT_FALSE(s.m_Outline.blockTypes[0].allowNested);
             EXPECT_TRUE(s.m_Outline.blockTypes[0].ignore);
             EXPECT_EQ(s.m_Outline.blockTypes[0].keywords, (std::vector<std::string>{"k1", "k2"}));
             EXPECT_TRUE(s.m_Outline.caseSensitive);
             EXPECT_TRUE(s.m_Outline.wholeWords);
         }},
        {"HYPERLINKS without EnableHyperlinkSupport switches links off and keeps the prefixes",
         "<HYPERLINKS><HighlightWithColor>0</HighlightWithColor><Color>\"red\"</Color></HYPERLINKS>",
         [](const SyntaxSettings& s) {
             EXPECT_FALSE(s.m_Hyperlinks.enabled);
             EXPECT_FALSE(s.m_Hyperlinks.highlight);
             EXPECT_EQ(s.m_Hyperlinks.color, 0x0000FF);
             EXPECT_EQ(s.m_Hyperlinks.lighterColor, LightenColor(0x0000FF));
             EXPECT_EQ(s.m_Hyperlinks.prefixes.size(), 10u);
         }},
        {"base colours", "<COLOR_DATA><EditTextColor>\"white\"</EditTextColor><SelBackColor>102030</SelBackColor></COLOR_DATA>",
         [](const SyntaxSettings& s) {
             EXPECT_EQ(s.m_clrText, 0xFFFFFF);
             EXPECT_EQ(s.m_clrBack, NO_COLOR);
             EXPECT_EQ(s.m_clrSelBack, 0x302010);
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        SyntaxSettings settings = Shipped();
        EXPECT_TRUE(settings.LoadSettingsFromText(test.text));
        test.check(settings);
    }
}

TEST(SyntaxSettingsReader, ReadTagValueCutsOutOneWholeElement)
{
    std::string buffer = "x<Color>1</Color><BackColor>2</BackColor><Color>3</Color>y";
    std::string value = "unchanged";
    ASSERT_TRUE(ReadTagValue(buffer, "BackColor", value));
    EXPECT_EQ(value, "2");
    EXPECT_EQ(buffer, "x<Color>1</Color><Color>3</Color>y");
    ASSERT_TRUE(ReadTagValue(buffer, "Color", value));
    EXPECT_EQ(value, "1");
    ASSERT_TRUE(ReadTagValue(buffer, "Color", value));
    EXPECT_EQ(value, "3");
    EXPECT_EQ(buffer, "xy");
    value = "unchanged";
    EXPECT_FALSE(ReadTagValue(buffer, "Color", value));
    EXPECT_EQ(value, "unchanged");

    buffer = "<End>a<End>b</End>c</End><EndBefore>z</EndBefore>";
    ASSERT_TRUE(ReadTagValue(buffer, "End", value));
    EXPECT_EQ(value, "a<End>b</End>c");
}

TEST(SyntaxSettingsReader, ColourAndFlagValues)
{
    const struct {
        const char* text;
        COLORREF color;
    } colors[] = {
        {"\"Blue\"", 0xFF0000}, {"blue", 0},        {"\"blue", 0},          {"00FF00", 0x00FF00}, {"0x00FF00", 0},
        {"", 0},                {"FF0000", 0x0000FF}, {"\"yellow\"", 0x6E6EA8}, {"\"nope\"", 0},      {"GG0000", 0},
        {"\"brown'", 0x014474},
    };
    for (const auto& test : colors)
        EXPECT_EQ(ParseColorValue(test.text), test.color) << test.text;

    EXPECT_TRUE(ParseFlagValue("TrUe"));
    EXPECT_FALSE(ParseFlagValue("1"));
    EXPECT_FALSE(ParseFlagValue("yes"));

    EXPECT_EQ(LightenColor(NO_COLOR), NO_COLOR);
    EXPECT_EQ(LightenColor(0), 0x7F7F7F);
    EXPECT_EQ(LightenColor(0x0000FF), 0x7F7FFF);  // red: lighter red
    EXPECT_EQ(LightenColor(0xFFFFFF), 0xFFFFFF);
}

}  // namespace
