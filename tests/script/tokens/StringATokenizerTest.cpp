// The stream tokenizer: character classes, numbers, strings and escapes, comments, line ends.
#include "script/tokens/StringATokenizer.h"

#include "tests/script/TokenRendering.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// All tokens of the text up to the first TT_EOF, rendered and joined by blanks.
std::string Scan(const std::string& text, bool eolSignificant = false)
{
    CStringATokenizer tokenizer;
    tokenizer.m_strText = text;
    tokenizer.m_bEolSignificant = eolSignificant;
    std::string out;
    for (int guard = 0; guard < 1000; ++guard) {
        const int code = tokenizer.NextToken();
        if (!out.empty())
            out += ' ';
        out += tokentest::RenderToken(code, tokenizer.m_strToken, tokenizer.m_dValue);
        if (code == TT_EOF)
            break;
    }
    return out;
}

struct ScanCase {
    const char* name;
    std::string text;
    bool eolSignificant;
    std::string expected;
};

}  // namespace

TEST(StringATokenizer, ScansTheTokensOfEachCase)
{
    const ScanCase cases[] = {
        {"empty text", "", false, "EOF"},
        {"semicolon is a blank", "a;b", false, "w:a w:b EOF"},
        {"no two-character operators here", "x<=10", false, "w:x '<' '=' i:10 EOF"},
        {"words take digits, _ and #", "x1 _tmp #define 1x", false, "w:x1 w:_tmp w:#define i:1 w:x EOF"},
        {"case is kept", "Print", false, "w:Print EOF"},
        {"minus is not part of a number", "-5", false, "'-' i:5 EOF"},
        {"hexadecimal", "0x1F 0XfF", false, "i:31 i:255 EOF"},
        {"binary", "0b101", false, "i:5 EOF"},
        {"0X alone", "0X", false, "i:0 EOF"},
        {"00x1", "00x1", false, "i:0 w:x1 EOF"},
        {"0b2", "0b2", false, "i:0 i:2 EOF"},
        {"second point ends a number", "1.2.3", false, "r:1.2 '.' i:3 EOF"},
        {"fraction", "1.25 0.5", false, "r:1.25 r:0.5 EOF"},
        {"point without fraction digits is real", "7.", false, "r:7 EOF"},
        {"no range limit", "0xFFFFFFFF", false, "i:4294967295 EOF"},
        {"a leading point is its own token", ".5", false, "'.' i:5 EOF"},
        {"bytes without a class", "@ \x7f \xe9", false, "'@' #127 #233 EOF"},
        {"line ends are blanks by default", "a\r\nb\nc\rd", false, "w:a w:b w:c w:d EOF"},
        {"CR LF is one line end", "a\r\nb", true, "w:a EOL w:b EOF"},
        {"lone CR and lone LF", "a\rb\nc", true, "w:a EOL w:b EOL w:c EOF"},
        {"LF CR is two line ends", "a\n\rb", true, "w:a EOL EOL w:b EOF"},
        {"line end after a line comment is kept", "a// note\nb", true, "w:a EOL w:b EOF"},
        {"block comment swallows its line end", "a/* x\n y */b", true, "w:a w:b EOF"},
        {"block comment closing right after opening star", "a/*/ b */c", false, "w:a w:c EOF"},
        {"unterminated block comment", "a /* x", false, "w:a EOF"},
        {"comments in a row", "// one\n// two\n/**//**/x", false, "w:x EOF"},
        {"slash alone", "/x", false, "'/' w:x EOF"},
        {"slash at the end", "a/", false, "w:a '/' EOF"},
        {"single quotes", "'it''s'", false, "s:it s:s EOF"},
        {"other quote is an ordinary byte", "\"it's\"", false, "s:it's EOF"},
        {"one-letter escapes", R"("\a\b\f\n\r\t\v")", false, "s:\\x07\\x08\\x0c\\x0a\\x0d\\x09\\x0b EOF"},
        {"escaped quote, backslash, other byte", R"("\"\'\\\q")", false, R"(s:"'\q EOF)"},
        {"octal escape stops at a non-octal byte", R"("\1x")", false, "s:\\x01x EOF"},
        {"octal escape stops after three digits", R"("\1011")", false, "s:A1 EOF"},
        {"octal escape keeps the low 8 bits", R"("\777")", false, "s:\\xff EOF"},
        {"octal escape before the closing quote", R"("\12" x)", false, "s:\\x0a w:x EOF"},
        {"escaped line feed continues the string", "\"a\\\nb\" c", true, "s:a\\x0ab w:c EOF"},
        {"line end closes a string, no EOL", "\"ab\ncd", true, "s:ab w:cd EOF"},
        {"unterminated at the end", "\"ab", false, "s:ab EOF"},
        {"backslash at the very end", "\"ab\\", false, "s:ab\\ EOF"},
        {"zero bytes inside a string", std::string("\"a\0b\"", 5), false, "s:a\\x00b EOF"},
    };
    for (const ScanCase& c : cases)
        EXPECT_EQ(Scan(c.text, c.eolSignificant), c.expected) << c.name;
}

TEST(StringATokenizer, EndOfTextRepeats)
{
    CStringATokenizer tokenizer;
    tokenizer.m_strText = "a";
    EXPECT_EQ(tokenizer.NextToken(), TT_WORD);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tokenizer.NextToken(), TT_EOF);
    EXPECT_EQ(tokenizer.m_nPeekChar, -1);
}

TEST(StringATokenizer, RawStringTakesBackslashesAsWrittenOnce)
{
    CStringATokenizer tokenizer;
    tokenizer.m_strText = R"("c:\new" "c:\new")";
    tokenizer.m_bRawString = 1;
    ASSERT_EQ(tokenizer.NextToken(), TT_STRING);
    EXPECT_EQ(tokenizer.m_strToken, R"(c:\new)");
    EXPECT_EQ(tokenizer.m_bRawString, 0);
    ASSERT_EQ(tokenizer.NextToken(), TT_STRING);
    EXPECT_EQ(tokenizer.m_strToken, "c:\new");
}

TEST(StringATokenizer, TokenTextForms)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"+", "'+'"}, {"3.5", "3.500000"}, {"12", "12.000000"}, {"word", "word"},
        {"'str'", "str"}, {"", "EOF"},
    };
    for (const Case& c : cases) {
        CStringATokenizer tokenizer;
        tokenizer.m_strText = c.text;
        tokenizer.NextToken();
        EXPECT_EQ(tokenizer.GetTokenText(), c.expected) << c.text;
    }
    CStringATokenizer tokenizer;
    tokenizer.m_strText = "\n";
    tokenizer.m_bEolSignificant = 1;
    tokenizer.NextToken();
    EXPECT_EQ(tokenizer.GetTokenText(), "EOL");
}

TEST(StringATokenizer, PushBackReturnsTheSameTokenWithoutReading)
{
    CStringATokenizer tokenizer;
    tokenizer.m_strText = "abc 42 x";
    tokenizer.NextToken();
    ASSERT_EQ(tokenizer.NextToken(), TT_INTEGER);
    const int readPos = tokenizer.m_nReadPos;
    tokenizer.PushBack();
    EXPECT_EQ(tokenizer.NextToken(), TT_INTEGER);
    EXPECT_EQ(tokenizer.m_dValue, 42.0);
    EXPECT_EQ(tokenizer.m_nReadPos, readPos);
    EXPECT_EQ(tokenizer.NextToken(), TT_WORD);
}

TEST(StringATokenizer, ReadCharAndRestOfLine)
{
    CStringATokenizer tokenizer;
    tokenizer.m_strText = "a rest\r of it\nnext";
    tokenizer.NextToken();  // "a"; the blank after it is the look-ahead
    EXPECT_EQ(tokenizer.ReadRestOfLine(), "rest of it");
    EXPECT_EQ(tokenizer.ReadChar(), 'r');
    tokenizer.m_nTokenStart = -1;
    EXPECT_EQ(tokenizer.ReadChar(), -1);
    EXPECT_EQ(tokenizer.ReadRestOfLine(), "");
    tokenizer.m_nTokenStart = 0;
    tokenizer.m_nReadPos = static_cast<int>(tokenizer.m_strText.size());
    EXPECT_EQ(tokenizer.ReadChar(), -1);
    EXPECT_EQ(tokenizer.ReadRestOfLine(), "");
}
