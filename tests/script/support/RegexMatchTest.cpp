#include "script/support/RegexMatch.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(RegexMatch, WholeTextMatches)
{
    struct Case {
        std::string text;
        std::string pattern;
        int result;
    };
    const Case cases[] = {
        {"abc", "a.c", 1},
        {"abc", "b", 0},         // only a match of the whole text counts
        {"ABC", "abc", 0},       // case-sensitive
        {"", "", 1},             // the empty pattern accepts only the empty text
        {"a", "", 0},
        {"a\nb", "a.b", 0},      // "." does not cross a line end
        {"a\nb", "a\\sb", 1},
        {"abc\n", "abc$", 0},    // "$" holds only at the very end
        {"ab\0cd"s, "ab", 1},    // both texts end at their first zero byte
        {"a", "a\0("s, 1},
        {"2024-05-01", "\\d{4}-(\\d\\d)-\\1", 0},
        {"2024-01-01", "\\d{4}-(\\d\\d)-\\1", 1},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(RegexMatchString(c.text, c.pattern, error), c.result) << c.text << " ~ " << c.pattern;
        EXPECT_EQ(error, "") << c.pattern;
    }
}

TEST(RegexMatch, PatternThatDoesNotCompileGivesMessage)
{
    for (const char* pattern : {"(a", "[", "a{2,1}", "*"}) {
        std::string error;
        EXPECT_EQ(RegexMatchString("abc", pattern, error), -1) << pattern;
        EXPECT_NE(error, "") << pattern;
        EXPECT_EQ(error.find("regex_error"), std::string::npos) << error;

        std::vector<std::wstring> matches = {L"old"};
        error.clear();
        EXPECT_EQ(RegexSearchStrings("abc", pattern, matches, error), -1) << pattern;
        EXPECT_TRUE(matches.empty()) << pattern;
        EXPECT_NE(error, "") << pattern;
    }
}

TEST(RegexSearch, CollectsEveryMatchInOrder)
{
    struct Case {
        std::string text;
        std::string pattern;
        std::vector<std::wstring> matches;
    };
    const Case cases[] = {
        {"a1b22c333", "[0-9]+", {L"1", L"22", L"333"}},
        {"a1b22c333", "x", {}},
        {"ab", "a*", {L"a", L"", L""}},  // empty matches count, once per position
        {"", "", {L""}},
        {"a\nb", "^.", {L"a"}},          // "^" holds only at the start of the text
        {"x\ny", ".$", {L"y"}},
        {"grün weiß", "[^ ]+", {L"grün", L"weiß"}},  // matches arrive as wide text
        {"one\0two"s, "[a-z]+", {L"one"}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> matches = {L"left over"};
        std::string error;
        EXPECT_EQ(RegexSearchStrings(c.text, c.pattern, matches, error), static_cast<int>(c.matches.size()))
            << c.text << " ~ " << c.pattern;
        EXPECT_EQ(matches, c.matches) << c.text << " ~ " << c.pattern;
    }
}

// Long texts and patterns that backtrack without end must come back with a result or with
// -1 and a message, never bring the process down or hang it.
TEST(RegexMatch, CostlyMatchesEndWithResultOrError)
{
    const std::string longText(100000, 'a');
    const std::string shortText(30, 'a');
    struct Case {
        const std::string& text;
        const char* pattern;
    };
    const Case cases[] = {
        {longText, "(a|b)*"}, {longText, "(.)*"},     {longText, "a+"},       {longText, ".*"},
        {shortText, "(a*)*b"}, {shortText, "(a|aa)*b"}, {shortText, "^(a|a?)+$b"},
    };
    for (const Case& c : cases) {
        std::string error;
        const int matched = RegexMatchString(c.text, c.pattern, error);
        EXPECT_GE(matched, -1) << c.pattern;
        EXPECT_LE(matched, 1) << c.pattern;
        EXPECT_EQ(matched == -1, !error.empty()) << c.pattern;

        std::vector<std::wstring> matches;
        error.clear();
        const int found = RegexSearchStrings(c.text, c.pattern, matches, error);
        EXPECT_GE(found, -1) << c.pattern;
        EXPECT_EQ(found == -1, !error.empty()) << c.pattern;
        EXPECT_EQ(found == -1 ? 0u : static_cast<std::size_t>(found), matches.size()) << c.pattern;
    }

    // A long text by itself is no reason to give up.
    std::string error;
    EXPECT_EQ(RegexMatchString(longText, ".*", error), 1);
    std::vector<std::wstring> matches;
    EXPECT_EQ(RegexSearchStrings(longText, "a+", matches, error), 1);
    // A catastrophic pattern over a short text never claims a match.
    EXPECT_NE(RegexMatchString(shortText, "(a*)*b", error), 1);
}
