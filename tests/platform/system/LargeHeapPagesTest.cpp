// The allocator setting the program starts itself with, and taking it out again for the
// programs it launches: the user's own settings stay as they were.
#include "platform/system/LargeHeapPages.h"

#include <gtest/gtest.h>

namespace {

TEST(LargeHeapPages, TheSettingIsAddedToTheUsersAndTakenOutAgain)
{
    struct Case {
        const char* user;      // null: no GLIBC_TUNABLES
        const char* started;   // null: the program does not start again
    };
    const Case cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=0", nullptr},  // the user's choice about large pages stands
        {"glibc.malloc.hugetlb=1:glibc.malloc.arena_max=2", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user ? c.user : "(none)");
        const auto started = platform::TunablesWithLargePages(c.user);
        ASSERT_EQ(started.has_value(), c.started != nullptr);
        if (!started)
            continue;
        EXPECT_EQ(*started, c.started);
        EXPECT_EQ(platform::TunablesWithoutLargePages(*started), c.user ? c.user : "");
    }
}

}  // namespace
