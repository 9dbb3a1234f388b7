// Integer text as the dialogs' data exchange reads it back: the whole text is the number,
// within its type's range, or it is refused.
#include "platform/ui/DataExchange.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ParseWholeInteger, TakesOnlyAWholeNumberInRange)
{
    struct Case {
        const wchar_t* text;
        long long min, max;
        std::optional<long long> expected;
    };
    const Case cases[] = {
        {L"42", INT_MIN, INT_MAX, 42},
        {L"  -7 ", INT_MIN, INT_MAX, -7},
        {L"+3", 0, UINT_MAX, 3},
        {L"2147483647", INT_MIN, INT_MAX, INT_MAX},
        {L"-2147483648", INT_MIN, INT_MAX, INT_MIN},
        {L"2147483648", INT_MIN, INT_MAX, std::nullopt},
        {L"4294967295", 0, UINT_MAX, 4294967295LL},
        {L"-1", 0, UINT_MAX, std::nullopt},
        {L"99999999999999999999999", INT_MIN, INT_MAX, std::nullopt},
        {L"", INT_MIN, INT_MAX, std::nullopt},
        {L"  ", INT_MIN, INT_MAX, std::nullopt},
        {L"-", INT_MIN, INT_MAX, std::nullopt},
        {L"12a", INT_MIN, INT_MAX, std::nullopt},
        {L"1 2", INT_MIN, INT_MAX, std::nullopt},
        {L"0x10", INT_MIN, INT_MAX, std::nullopt},
        {L"1.5", INT_MIN, INT_MAX, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ParseWholeInteger(c.text, c.min, c.max), c.expected) << "\"" << testing::PrintToString(std::wstring(c.text)) << "\"";
}

}  // namespace
