// Runs a part of a test in a process of its own whose address space may grow only so far, so that
// running out of memory is a failed allocation there, as under a memory limit, and can end
// nothing but that process. The part runs in a death test's child, which starts the test program
// anew (no thread of the parent is missing in it); it answers "" when all went well, else what
// went wrong, and a child that has not ended after the given time is ended by an alarm, so that
// the test fails instead of hanging.
#pragma once

#include "tests/support/Sanitizers.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace testsupport {

// The address space this process holds now, in bytes.
inline std::uint64_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// The memory this process holds in pages of its own now, in bytes.
inline std::uint64_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    std::uint64_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

inline void ExpectInLimitedChild(std::uint64_t room, unsigned seconds, const std::function<std::string()>& part)
{
    if (!kAddressSpaceLimitWorks)
        GTEST_SKIP() << "the address space cannot be limited under a sanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(seconds);
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = std::min<rlim_t>(AddressSpaceInUse() + room, limit.rlim_max);
            if (setrlimit(RLIMIT_AS, &limit) != 0) {
                std::fputs("setrlimit failed", stderr);
                std::_Exit(2);
            }
            const std::string failure = part();
            std::fputs(failure.c_str(), stderr);
            std::_Exit(failure.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace testsupport
