// The script tokenizer: compiled lists (operators, keywords, line markers, defines, raw strings),
// serving the list, positions, printable forms, copies, and the line-marker helpers.
#include "script/tokens/BasicTokenizer.h"

#include "platform/files/Archive.h"
#include "script/tokens/LineMarkers.h"
#include "tests/script/TokenRendering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using tokentest::RenderList;

namespace {

std::string CompileAndRender(const std::string& text, bool withLines = false)
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile(text);
    EXPECT_EQ(tokenizer.m_bListValid, 1) << text;
    return RenderList(tokenizer, withLines);
}

// Reads with Next() until the second TT_EOF and renders what was read.
std::string ReadAll(CBasicTokenizer& tokenizer)
{
    std::string out;
    for (int eofs = 0, guard = 0; eofs < 2 && guard < 1000; ++guard) {
        const int code = tokenizer.Next();
        eofs += code == TT_EOF;
        if (!out.empty())
            out += ' ';
        out += tokentest::RenderToken(code, tokenizer.m_strToken, tokenizer.m_dValue);
    }
    return out;
}

struct CompileCase {
    const char* name;
    std::string text;
    std::string expected;
};

}  // namespace

TEST(BasicTokenizer, CompilesEachCaseToItsList)
{
    const CompileCase cases[] = {
        {"empty text", "", "EOF EOF"},
        {"keywords are case-sensitive", "Print print", "w:Print print EOF EOF"},
        {"<> and != are one code", "a<>b a!=b", "w:a <> w:b w:a <> w:b EOF EOF"},
        {"blanks between the two characters", "a< >b a< =b a> >b", "w:a <> w:b w:a <= w:b w:a >> w:b EOF EOF"},
        {"one-character operators", "a<b c>d e=f !g", "w:a '<' w:b w:c '>' w:d w:e '=' w:f '!' w:g EOF EOF"},
        {"all operators", ">= <= == <> != << >>", ">= <= == <> <> << >> EOF EOF"},
        {"reversed pairs are two tokens", "=< x => y =! z", "'=' '<' w:x '=' '>' w:y '=' '!' w:z EOF EOF"},
        {"operator at the end of the text", "a <", "w:a '<' EOF EOF"},
        {"operator after a comment", "x /* c */ <= 5 // d\n== 6", "w:x <= i:5 EOL == i:6 EOF EOF"},
        {"comments and semicolons are gone", "a; // c\nb /* x */ c;", "w:a EOL w:b w:c EOF EOF"},
        {"line ends are kept", "a\n\nb", "w:a EOL EOL w:b EOF EOF"},
        {"keywords", "if x then goto l else gosub m endif return end trace input declare",
         "if w:x then goto w:l else gosub w:m endif return end trace input declare EOF EOF"},
        {"more keywords", "for i = 1 to 3 println break continue next function #const #define",
         "for w:i '=' i:1 to i:3 println break continue next function #const #define EOF EOF"},
        {"define", "#define TWO 2\nx = TWO + TWO", "#define w:TWO EOL w:x '=' i:2 '+' i:2 EOF EOF"},
        {"use before the define stays a word", "x = A\n#define A 1\ny = A",
         "w:x '=' w:A EOL #define w:A EOL w:y '=' i:1 EOF EOF"},
        {"define of a define", "#define A 1\n#define B A + A\nB", "#define w:A EOL #define w:B EOL i:1 '+' i:1 EOF EOF"},
        {"a define naming itself keeps the word", "#define A A\nA", "#define w:A EOL w:A EOF EOF"},
        {"redefinition points to the new body", "#define A 1\n#define A 2\nA", "#define w:A EOL #define w:A EOL i:2 EOF EOF"},
        {"define without a name drops its line", "#define 5 6\nx", "#define EOL w:x EOF EOF"},
        {"define alone on its line", "#define\nx", "#define EOL w:x EOF EOF"},
        {"define at the end of the text", "#define A 1", "#define w:A EOF EOF"},
        {"raw string", R"(_R "c:\new")", R"(w:_R s:c:\new EOF EOF)"},
        {"escaped string", R"("c:\new")", "s:c:\\x0aew EOF EOF"},
        {"_R before no string", R"(_R x "\n")", "w:_R w:x s:\\x0a EOF EOF"},
    };
    for (const CompileCase& c : cases)
        EXPECT_EQ(CompileAndRender(c.text), c.expected) << c.name;
}

TEST(BasicTokenizer, LineMarkersSetTheLinesOfTheFollowingTokens)
{
    EXPECT_EQ(CompileAndRender("bRkPtN 0 print 1", true), "bRkPtN@1 i:0@1 print@1 i:1@1 EOF@1 EOF@1");
    // The marker keeps the line before it; its number and what follows get number + 1.
    EXPECT_EQ(CompileAndRender("bRkPtN 0 a\nbRkPtY 4 b", true),
              "bRkPtN@1 i:0@1 w:a@1 EOL@1 bRkPtY@1 i:4@5 w:b@5 EOF@5 EOF@5");
    // A number beyond the int range saturates; a marker without a number starts line 1.
    EXPECT_EQ(CompileAndRender("bRkPtN 99999999999 a bRkPtN b", true),
              "bRkPtN@1 i:99999999999@2147483647 w:a@2147483647 bRkPtN@2147483647 w:b@1 EOF@1 EOF@1");
    // A marker directly before "#define" on the same line.
    EXPECT_EQ(CompileAndRender(InsertLineMarkers("#define TWO 2\nx = TWO", {}), true),
              "bRkPtN@1 i:0@1 #define@1 w:TWO@1 EOL@1 bRkPtN@1 i:1@2 w:x@2 '='@2 i:2@2 EOF@2 EOF@2");
}

TEST(BasicTokenizer, ContinuedDefineTakesTheNextLine)
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile(InsertLineMarkers("#define A 1 + \\\n2\ny = A", {}));
    EXPECT_EQ(RenderList(tokenizer, true),
              "bRkPtN@1 i:0@1 #define@1 w:A@1 EOL@1 bRkPtN@1 i:2@3 w:y@3 '='@3 "
              "i:1@3 '+'@3 EOL@3 bRkPtN@3 i:1@3 i:2@3 EOF@3 EOF@3");
    // Tokens out of a define body carry their printable form as text.
    EXPECT_EQ(tokenizer.m_Tokens[9].text, "1.000000");
    EXPECT_EQ(tokenizer.m_Tokens[11].text, "EOL");
    // Indices are list positions.
    for (std::size_t i = 0; i < tokenizer.m_Tokens.size(); ++i)
        EXPECT_EQ(tokenizer.m_Tokens[i].index, static_cast<int>(i));
}

TEST(BasicTokenizer, TokenTextsOfTheList)
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile("print \"s\" a<b");
    ASSERT_EQ(RenderList(tokenizer), "print s:s w:a '<' w:b EOF EOF");
    EXPECT_EQ(tokenizer.m_Tokens[0].text, "print");
    // "<" looked ahead at the word and keeps its text.
    EXPECT_EQ(tokenizer.m_Tokens[3].text, "b");
    EXPECT_EQ(tokenizer.m_Tokens[5].text, "");
}

TEST(BasicTokenizer, StringsSpanningLinesLoseTheirMarkers)
{
    // Line 2 holds only the continuation, so two markers follow each other in the literal.
    // The escaped line feeds go together with the markers.
    CBasicTokenizer tokenizer;
    tokenizer.Compile(InsertLineMarkers("x = \"a\\\nb\\\n\\\nc\"\ny", {}));
    EXPECT_EQ(RenderList(tokenizer, true), "bRkPtN@1 i:0@1 w:x@1 '='@1 s:abc@1 EOL@1 bRkPtN@1 i:4@5 w:y@5 EOF@5 EOF@5");
}

TEST(LineMarkers, InsertLineMarkers)
{
    struct Case {
        std::string text;
        std::vector<int> breaks;
        std::string expected;
    };
    const Case cases[] = {
        {"", {}, "bRkPtN 0 "},
        {"a = 1", {}, "bRkPtN 0 a = 1"},
        {"a\n", {}, "bRkPtN 0 a\n"},
        {"a\r\nb\n\nc", {1, 3}, "bRkPtN 0 a\r\nbRkPtY 1 b\nbRkPtN 2 \nbRkPtY 3 c"},
        {"\n", {0}, "bRkPtY 0 \n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsertLineMarkers(c.text, c.breaks), c.expected) << c.text;
}

TEST(LineMarkers, StripBreakPointMarkers)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"a\nbRkPtN 12 b", "ab"},
        {"a\nbRkPtY 3 \nbRkPtN 4 b", "ab"},       // two in a row
        {"a\nbRkPtN 1 \nbRkPtN 2 \nbRkPtN 3 b", "ab"},
        {"a\nbRkPtN 7", "a"},                      // no blank after the digits
        {"a\nbRkPtN 7  b", "a b"},                 // only one blank goes
        {"a\nbRkPtX 1 b\nbRkPtN 2 c", "a\nbRkPtX 1 bc"},
        {"a\nbRkPt", "a\nbRkPt"},
        {"a\nbRkPtN", "a\nbRkPtN"},
        {"no markers\n", "no markers\n"},
        {"bRkPtN 0 a", "bRkPtN 0 a"},             // only after a line feed
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripBreakPointMarkers(c.text), c.expected) << tokentest::EscapedBytes(c.text);
}

TEST(BasicTokenizer, NextSkipsLineEndsUnlessSignificant)
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile("a\n\nb");
    EXPECT_EQ(tokenizer.m_bEolSignificant, 0);
    EXPECT_EQ(ReadAll(tokenizer), "w:a w:b EOF EOF");
    EXPECT_EQ(tokenizer.Next(), TT_EOF);  // past the end it stays at the end
    EXPECT_EQ(tokenizer.m_nCurrentToken, TT_EOF);

    tokenizer.Rewind();
    tokenizer.m_bEolSignificant = 1;
    EXPECT_EQ(ReadAll(tokenizer), "w:a EOL EOL w:b EOF EOF");

    // Line ends to the end of the list without a closing token.
    tokenizer.Rewind();
    tokenizer.m_bEolSignificant = 0;
    tokenizer.m_Tokens.resize(3);
    EXPECT_EQ(tokenizer.Next(), TT_WORD);
    EXPECT_EQ(tokenizer.Next(), TT_EOF);
}

TEST(BasicTokenizer, PushBackAndPositions)
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile("x = 5\ny");
    EXPECT_EQ(tokenizer.Next(), TT_WORD);
    EXPECT_EQ(tokenizer.GetRestOfLine(), "= 5 ");
    EXPECT_EQ(tokenizer.Next(), '=');
    const int position = tokenizer.GetPosition();
    tokenizer.PushBack();
    EXPECT_EQ(tokenizer.GetPosition(), position);
    EXPECT_EQ(tokenizer.Next(), '=');
    EXPECT_EQ(tokenizer.Next(), TT_INTEGER);
    EXPECT_EQ(tokenizer.m_dValue, 5.0);
    EXPECT_EQ(tokenizer.GetRestOfLine(), "");

    tokenizer.m_nLine = 9;
    tokenizer.SetPosition(0);
    EXPECT_EQ(tokenizer.GetPosition(), 0);
    EXPECT_EQ(tokenizer.m_nLine, 1);
    EXPECT_EQ(tokenizer.GetRestOfLine(), "x = 5 ");
    tokenizer.SetPosition(-3);  // a negative index reads from the start
    EXPECT_EQ(tokenizer.Next(), TT_WORD);
    EXPECT_EQ(tokenizer.m_strToken, "x");
}

TEST(BasicTokenizer, RestOfLineInSourceForm)
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile("s = \"abc\" + 2.5 * 0xFFFFFFFF print\nnext");
    EXPECT_EQ(tokenizer.GetRestOfLine(), "s = \"abc\" + 2.500000 * 4294967295 print ");
}

TEST(BasicTokenizer, RewindDropsBothGiveBacks)
{
    // A run that failed right after giving back the closing token must not make the next run
    // start with that stale token.
    CBasicTokenizer tokenizer;
    tokenizer.Compile("a");
    while (tokenizer.Next() != TT_EOF) {
    }
    tokenizer.PushBack();
    tokenizer.m_bPushedBack = 1;
    tokenizer.m_nLine = 7;
    tokenizer.Rewind();
    EXPECT_EQ(tokenizer.m_bTokenPushedBack, 0);
    EXPECT_EQ(tokenizer.m_bPushedBack, 0);
    EXPECT_EQ(tokenizer.m_nLine, 1);
    EXPECT_EQ(tokenizer.Next(), TT_WORD);
}

TEST(BasicTokenizer, ScannerServesWhenNoListIsValid)
{
    CBasicTokenizer tokenizer;
    tokenizer.SetText("a <= print");
    EXPECT_EQ(tokenizer.Next(), TT_WORD);
    EXPECT_EQ(tokenizer.Next(), OP_LE);
    tokenizer.PushBack();
    EXPECT_EQ(tokenizer.Next(), OP_LE);
    EXPECT_EQ(tokenizer.Next(), KW_PRINT);
    EXPECT_EQ(tokenizer.m_strToken, "print");
    EXPECT_EQ(tokenizer.Next(), TT_EOF);
    tokenizer.SetPosition(2);
    EXPECT_EQ(tokenizer.Next(), OP_LE);

    // Compiling while the list mode is off only takes the text.
    CBasicTokenizer noList;
    noList.m_bListMode = 0;
    noList.Compile("x");
    EXPECT_EQ(noList.m_bListValid, 0);
    EXPECT_TRUE(noList.m_Tokens.empty());
    EXPECT_EQ(noList.Next(), TT_WORD);
}

TEST(BasicTokenizer, CompileKeepsThePositionOfAPausedRun)
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile("a b c d");
    tokenizer.Next();
    tokenizer.Next();
    tokenizer.m_nLine = 4;
    tokenizer.PushBack();
    tokenizer.Compile("a b c d");
    EXPECT_EQ(tokenizer.m_nListIndex, 2);
    EXPECT_EQ(tokenizer.m_nLine, 4);
    EXPECT_EQ(tokenizer.m_bTokenPushedBack, 1);
    EXPECT_EQ(tokenizer.m_nCurrentToken, TT_EOF);
    EXPECT_EQ(tokenizer.m_bEolSignificant, 0);
    tokenizer.m_bTokenPushedBack = 0;
    EXPECT_EQ(tokenizer.Next(), TT_WORD);
    EXPECT_EQ(tokenizer.m_strToken, "c");
}

TEST(BasicTokenizer, DescribeTokenAndClassNames)
{
    struct Case {
        int code;
        std::string describe;
        std::string className;
    };
    const Case cases[] = {
        {KW_FOR, " 'for'", "'\xf0'"},
        {KW_DEFINE, " '#define'", "'\xdf'"},
        {KW_BREAKPOINT_ON, "<newline>", "'\xe3'"},
        {KW_BREAKPOINT_OFF, "<newline>", "'\xe2'"},
        {-14, " ( -14 )", "'\xf2'"},
        {'+', "'+'", "'+'"},
        {OP_NE, "<>", "<>"},
        {OP_SHR, ">>", ">>"},
        {OP_GE, ">=", ">="},
        {TT_EOL, "EOL", "EOL"},
        {TT_EOF, "EOF", "EOF"},
        {TT_WORD, "name", "word"},
        {TT_STRING, "name", "string"},
        {TT_INTEGER, "12.000000", "number"},
        {TT_REAL, "12.000000", "number"},
    };
    CBasicTokenizer tokenizer;
    tokenizer.m_strToken = "name";
    tokenizer.m_dValue = 12;
    for (const Case& c : cases) {
        tokenizer.m_nCurrentToken = c.code;
        EXPECT_EQ(tokenizer.DescribeToken(), c.describe) << c.code;
        EXPECT_EQ(TokenClassName(c.code), c.className) << c.code;
    }
    tokenizer.m_nCurrentToken = KW_PRINT;
    EXPECT_EQ(tokenizer.GetTokenText(), "'\xf6'");  // keywords print as their code's low byte
    tokenizer.m_nCurrentToken = OP_LE;
    EXPECT_EQ(tokenizer.GetTokenText(), "<=");
}

TEST(BasicTokenizer, TokenToSourceForms)
{
    EXPECT_EQ(TokenToSource(TT_STRING, "abc", 0), "\"abc\"");
    EXPECT_EQ(TokenToSource(TT_INTEGER, "", 5), "5");
    EXPECT_EQ(TokenToSource(TT_REAL, "", 2.5), "2.500000");
    EXPECT_EQ(TokenToSource('+', "", 0), "+");
    EXPECT_EQ(TokenToSource(KW_PRINT, "print", 0), "print");
    EXPECT_EQ(TokenToSource(TT_WORD, "x", 0), "x");
    EXPECT_EQ(TokenToSource(OP_NE, "", 0), "<>");
    EXPECT_EQ(TokenToSource(TT_EOL, "", 0), "EOL");
    EXPECT_EQ(TokenToSource(TT_EOF, "", 0), "EOF");
}

TEST(BasicTokenizer, ReadServesWhatNextServes)
{
    const std::string text = InsertLineMarkers("a = \"s\"\n\nb 2.5 +", {});
    for (const int lineEnds : {0, 1}) {
        CBasicTokenizer byNext;
        byNext.Compile(text);
        byNext.m_bEolSignificant = lineEnds;
        CBasicTokenizer byRead(byNext);
        for (int read = 0; read < 30; ++read) {
            const int code = byNext.Next();
            ASSERT_EQ(byRead.Read(), code) << read;
            EXPECT_EQ(byRead.TokenText(), byNext.m_strToken) << read;
            EXPECT_EQ(byRead.m_dValue, byNext.m_dValue) << read;
            EXPECT_EQ(byRead.m_nLine, byNext.m_nLine) << read;
            EXPECT_EQ(byRead.GetPosition(), byNext.GetPosition()) << read;
        }
    }
}

TEST(BasicTokenizer, TextReadInPlaceReachesEveryReaderOfTheCurrentToken)
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile("alpha beta");
    ASSERT_EQ(tokenizer.Read(), TT_WORD);
    EXPECT_TRUE(tokenizer.TextStaysPut());
    EXPECT_EQ(tokenizer.DescribeToken(), "alpha");
    EXPECT_EQ(tokenizer.GetTokenText(), "alpha");
    EXPECT_EQ(CBasicTokenizer(tokenizer).TokenText(), "alpha");
    tokenizer.PushBack();
    EXPECT_EQ(tokenizer.Next(), TT_WORD);
    EXPECT_EQ(tokenizer.m_strToken, "alpha");

    // A recompile, as a resumed run makes, keeps the current text.
    tokenizer.Read();
    tokenizer.Compile("x y");
    EXPECT_EQ(tokenizer.m_strToken, "beta");
    EXPECT_EQ(tokenizer.TokenText(), "beta");

    // Assigned a tokenizer whose text is its scanner's, a tokenizer forgets the text it read
    // in place from its own list.
    CBasicTokenizer scanned;
    scanned.SetText("gamma");
    scanned.Next();
    tokenizer.Read();
    tokenizer = scanned;
    EXPECT_EQ(tokenizer.TokenText(), "gamma");
    EXPECT_EQ(tokenizer.m_strToken, "gamma");
}

TEST(BasicTokenizer, ALentListKeepsItsBreakPointsWhenTheBorrowerSwitchesThemOff)
{
    const auto breakPoints = [](const CBasicTokenizer& tokenizer) {
        const auto& tokens = tokenizer.m_Tokens;
        return std::count_if(tokens.begin(), tokens.end(), [](const _Token& t) { return t.type == KW_BREAKPOINT_ON; });
    };
    CBasicTokenizer owner;
    owner.Compile(InsertLineMarkers("a\nb", {1}));
    CBasicTokenizer borrower;
    borrower.ShareTokenList(owner);
    EXPECT_TRUE(std::as_const(borrower.m_Tokens).IsSharedWith(owner.m_Tokens));
    EXPECT_EQ(borrower.m_bListValid, 1);
    borrower.DisableBreakPoints();
    EXPECT_EQ(breakPoints(owner), 1);
    EXPECT_EQ(breakPoints(borrower), 0);

    // A list without break points stays lent.
    CBasicTokenizer plain;
    plain.Compile(InsertLineMarkers("a", {}));
    borrower.ShareTokenList(plain);
    borrower.DisableBreakPoints();
    EXPECT_TRUE(std::as_const(borrower.m_Tokens).IsSharedWith(plain.m_Tokens));
}

// A compile or a load builds in the room of the list it replaces, unless that list is lent:
// then the borrower keeps reading the old tokens. Either way the new list takes no more room
// than its tokens need.
TEST(BasicTokenizer, RebuildingALentListLeavesTheBorrowersTokens)
{
    CBasicTokenizer stored;
    stored.Compile("c");
    platform::Archive out;
    stored.SerializeTokens(out);

    CBasicTokenizer owner;
    owner.Compile("a = 1");
    CBasicTokenizer borrower;
    borrower.ShareTokenList(owner);
    owner.Compile("b");
    EXPECT_EQ(RenderList(borrower), "w:a '=' i:1 EOF EOF");
    EXPECT_EQ(RenderList(owner), "w:b EOF EOF");

    borrower.ShareTokenList(owner);
    platform::Archive in(out.Bytes(), "list");
    owner.SerializeTokens(in);
    EXPECT_EQ(RenderList(borrower), "w:b EOF EOF");
    EXPECT_EQ(RenderList(owner), "w:c EOF EOF");

    owner.Compile("a = 1");  // in the room of a shorter list, no longer lent
    EXPECT_EQ(RenderList(owner), "w:a '=' i:1 EOF EOF");
    EXPECT_EQ(owner.m_Tokens.Read().capacity(), 5u);
    owner.Compile("d");
    EXPECT_EQ(owner.m_Tokens.Read().capacity(), 3u);
}

TEST(BasicTokenizer, CopiesCarryTheListAndItsFlag)
{
    CBasicTokenizer source;
    source.Compile("a = 1");
    CBasicTokenizer copy(source);
    EXPECT_EQ(RenderList(copy), "w:a '=' i:1 EOF EOF");
    EXPECT_EQ(copy.m_bListValid, 1);
    EXPECT_EQ(copy.m_strText, "a = 1");
    copy.m_Tokens[0].text = "changed";
    EXPECT_EQ(source.m_Tokens[0].text, "a");

    CBasicTokenizer assigned;
    assigned.Compile("b");
    assigned = source;
    EXPECT_EQ(RenderList(assigned), "w:a '=' i:1 EOF EOF");
    assigned = assigned;
    EXPECT_EQ(assigned.m_Tokens.size(), 5u);

    // An invalid source leaves the copy invalid even though tokens were copied.
    source.m_bListValid = 0;
    CBasicTokenizer target;
    target.Compile("x y");
    target.CopyTokenList(&source);
    EXPECT_EQ(target.m_bListValid, 0);
    EXPECT_EQ(RenderList(target), "w:a '=' i:1 EOF EOF");
}

TEST(BasicTokenizer, DisableBreakPointsTurnsOnlyMarkers)
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile(InsertLineMarkers("a\nb\nc", {0, 2}));
    const std::string before = RenderList(tokenizer, true);
    tokenizer.DisableBreakPoints();
    std::string expected = before;
    for (std::size_t at; (at = expected.find("bRkPtY")) != std::string::npos;)
        expected.replace(at, 6, "bRkPtN");
    EXPECT_NE(before, expected);
    EXPECT_EQ(RenderList(tokenizer, true), expected);
}

TEST(BasicTokenizer, ListDefinesNamesTheDefinesOfTheLastCompile)
{
    const auto definesOf = [](const CBasicTokenizer& tokenizer) {
        std::vector<std::wstring> names;
        tokenizer.ListDefines(&names);
        std::sort(names.begin(), names.end());
        return names;
    };
    CBasicTokenizer tokenizer;
    tokenizer.Compile("#define A 1\n#define B 2");
    EXPECT_EQ(definesOf(tokenizer), (std::vector<std::wstring>{L"A", L"B"}));

    // Copies carry the defines and keep them through a compile of the original.
    CBasicTokenizer copy(tokenizer);
    tokenizer.Compile("x");
    EXPECT_TRUE(definesOf(tokenizer).empty());
    EXPECT_EQ(definesOf(copy), (std::vector<std::wstring>{L"A", L"B"}));
    copy = tokenizer;
    EXPECT_TRUE(definesOf(copy).empty());
}
