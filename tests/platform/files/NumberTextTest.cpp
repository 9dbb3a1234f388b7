#include "platform/files/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>

using namespace platform;

TEST(NumberText, FormattingIgnoresTheUserLocale)
{
    // Whatever locale the desktop sets, the point stays a point.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale on this machine (scripts/setup makes one)";
    EXPECT_EQ(FormatFixed(1.5), "1.500000");
    EXPECT_EQ(CFormat("%d|%.2f|%s", 7, -0.125, "x"), "7|-0.12|x");
    EXPECT_EQ(ParseDouble("2.5e1x"), 25.0);
    std::setlocale(LC_ALL, "C");
}

TEST(NumberText, LongFormattedTextIsWhole)
{
    EXPECT_EQ(CFormat("%300d", 1).size(), 300u);
}

TEST(NumberText, ParseDoubleNeedsLeadingDigits)
{
    EXPECT_EQ(ParseDouble("  -3.25"), -3.25);
    EXPECT_EQ(ParseDouble(".5"), 0.5);
    EXPECT_FALSE(ParseDouble("abc").has_value());
    EXPECT_FALSE(ParseDouble("").has_value());
}

TEST(NumberText, IntegerTextSaturates)
{
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"0", 0},           {"  42xyz", 42},          {"-17", -17},          {"+5", 5},
        {"", 0},            {"abc", 0},               {"2147483647", INT_MAX}, {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN}, {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIntSaturating(c.text), c.value) << c.text;
}
