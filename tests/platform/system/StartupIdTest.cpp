#include "platform/system/StartupId.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StartupId, TimeIsTheNumberAfterTheLastTimeMark)
{
    struct Case {
        std::string id;
        std::uint32_t time;
    };
    const Case cases[] = {
        {"launcher/padwright/42-0-host_TIME123456", 123456},
        {"a_TIME1_b_TIME77", 77},
        {"_TIME4294967295", 4294967295u},
        {"host;1;2;3_TIME0", 0},
        // No time of the X server: none.
        {"no-time-here", 0},
        {"x_TIME", 0},
        {"x_TIME12a", 0},
        {"x_TIME-5", 0},
        {"x_TIME+5", 0},
        {"x_TIME 5", 0},
        {"x_TIME4294967296", 0},
        {"x_TIME99999999999999999999", 0},
        {"x_TIME5_other", 0},
        {"", 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(platform::StartupIdTime(test.id), test.time) << test.id;
}

}  // namespace
