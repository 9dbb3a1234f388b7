#include "script/builtins/KeyNames.h"

#include <gtest/gtest.h>

TEST(KeyNames, CodeToName)
{
    struct Case {
        int code;
        const char* name;
    };
    const Case cases[] = {
        {8, "Backspace"}, {91, "Win"},  {92, "Win"},    {65, "A"},      {48, "0"},   {58, ""},     {64, ""},
        {27, "1b"},       {5, "05"},    {186, "ba"},    {191, "bf"},    {300, "12c"}, {112, "F1"}, {135, "F24"},
        {106, "NUM *"},   {188, "OEM ,"}, {190, "OEM ."}, {13, "Enter"}, {145, "Scroll"}, {0, "00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyCodeToName(static_cast<std::uint16_t>(c.code)), c.name) << c.code;
}

TEST(KeyNames, NameToCode)
{
    struct Case {
        const char* name;
        int code;
    };
    const Case cases[] = {
        {"ctrl", 17},     {"Control", 17}, {"return", 13}, {"esc", 27},     {"f12", 123},    {"F24", 135},
        {"a", 65},        {"7", 55},       {"0x1b", 27},   {"0X1B", 27},    {"0x10041", 65}, {"0x", 0},
        {"0x1bzz", 27},   {"0xFFFFFFFFFF", 0xFFFF},        {"ab", 0},       {"", 0},         {"NUM *", 0},
        {"OEM +", 0},     {"Win", 92},     {"*", 106},     {"-", 109},      {"F25", 0},      {"F0", 0},
        {"F01", 0},       {"numlock", 144}, {"BackSpace", 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyNameToCode(c.name), c.code) << c.name;
}
