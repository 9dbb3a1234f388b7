#include "script/support/Base64.h"

#include "script/interpreter/TextPace.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\xFF\xFE\x00"s, "//4A"},  // the last two characters of the alphabet, and a zero byte
        {"\xFB\xEF\xBE", "++++"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text) << c.text;
        EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64, DecodingStopsAtPadOrForeignCharacter)
{
    struct Case {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {"YQ", "a"},            // a final group of two characters gives one byte
        {"YWI", "ab"},          // of three, two bytes
        {"Y", ""},              // a single leftover character gives nothing
        {"YWJj\nZGVm", "abc"},  // a line break ends the text
        {"YWJj ZGVm", "abc"},
        {"YW=j", "a"},
        {"Zm9v!Zm9v", "foo"},
        {" YWJj", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
}

TEST(Base64, ValidityIsCheckedOnTheTrimmedText)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"YWJj", true},     {"YWI=", true},      {"YQ==", true},  {"", true},       {"  \t", true},
        {" YWJj", true},    {"\tYWI=\r\n", true}, {"Y===", true},  {"YWJ", false},   {"YW=j", false},
        {"====", false},    {"YW-j", false},     {"YW Jj", false}, {"YWJjYQ", false}, {"YWJj\v", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBase64(c.text), c.valid) << '"' << c.text << '"';
}

TEST(Base64, CharacterIndexFollowsTheAlphabet)
{
    EXPECT_EQ(Base64CharIndex('A'), 0);
    EXPECT_EQ(Base64CharIndex('a'), 26);
    EXPECT_EQ(Base64CharIndex('0'), 52);
    EXPECT_EQ(Base64CharIndex('+'), 62);
    EXPECT_EQ(Base64CharIndex('/'), 63);
    EXPECT_EQ(Base64CharIndex('='), -1);
    EXPECT_EQ(Base64CharIndex('\0'), -1);
    EXPECT_EQ(Base64CharIndex('\xC3'), -1);
}

TEST(Base64, ConvertDecodesTheTrimmedTextUpToAZeroByte)
{
    struct Case {
        std::string text;
        int direction;
        std::string result;
    };
    const Case cases[] = {
        {"YWJj", 0, "abc"},
        {"YWI=", -1, "ab"},
        {" YWJj", 0, "abc"},      // leading white space is trimmed before decoding, too
        {"\tYWI=\n", 0, "ab"},
        {"YWJ", 0, ""},           // not valid Base64: nothing
        {"YW Jj", 0, ""},
        {"YQBi", 0, "a"},         // decodes to a, zero, b: the text ends at the zero byte
        {"", 0, ""},
        {"abc", 1, "YWJj"},
        {"ab", 7, "YWI="},
        {"a\0b"s, -2, "YQBi"},    // encoding takes every byte, a zero byte too
    };
    UncountedPace unpaced;
    for (const Case& c : cases)
        EXPECT_EQ(ConvertBase64(c.text, c.direction, unpaced), c.result) << c.text << ' ' << c.direction;
}
