// The allocator setting the program starts itself with, and taking it out again for the
// programs it launches: the user's own settings stay as they were. The start with the setting
// leaves a heap that grows by large pages only.
#include "platform/system/LargeHeapPages.h"

#include "tests/support/Sanitizers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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

// In the fresh process: the start, then whether the heap ends on a boundary, as the exit code.
[[noreturn]] void StartAsTheSecondStartAndCheckTheHeap(std::uintptr_t largePage)
{
    char program[] = "test";
    char* argv[] = {program, nullptr};
    platform::StartWithLargeHeapPages(argv);
    const bool onBoundary = reinterpret_cast<std::uintptr_t>(::sbrk(0)) % largePage == 0;
    void* blocks[64];
    for (void*& block : blocks)
        block = std::malloc(48 << 10);
    for (void* block : blocks)
        std::free(block);
    std::_Exit(onBoundary ? 0 : 1);
}

// A fresh process started as the program's second start is: with large heap pages asked of the
// allocator, and the mark of that start. Its heap ends on a large-page boundary, so that every
// step it grows by is one of large pages, and it goes on allocating and freeing as before.
TEST(LargeHeapPages, TheSecondStartEndsTheHeapOnALargePageBoundary)
{
    std::ifstream modeFile("/sys/kernel/mm/transparent_hugepage/enabled");
    const std::string mode((std::istreambuf_iterator<char>(modeFile)), std::istreambuf_iterator<char>());
    if (mode.find("[madvise]") == std::string::npos)
        GTEST_SKIP() << "the kernel gives large pages to every area or to none: the program does not start again";
    if (!testsupport::kAllocatesOnTheHeap)
        GTEST_SKIP() << "the sanitizers' allocator keeps its blocks off the heap";
    std::ifstream sizeFile("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
    std::uintptr_t largePage = 0;
    sizeFile >> largePage;
    ASSERT_GT(largePage, 0u);

    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, which reads the setting as it starts
    const char* const tunables = std::getenv("GLIBC_TUNABLES");
    const std::string usersTunables = tunables ? tunables : "";
    ::setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
    ::setenv("PADWRIGHT_LARGE_HEAP_PAGES", "1", 1);
    EXPECT_EXIT(StartAsTheSecondStartAndCheckTheHeap(largePage), testing::ExitedWithCode(0), "");
    if (tunables)
        ::setenv("GLIBC_TUNABLES", usersTunables.c_str(), 1);
    else
        ::unsetenv("GLIBC_TUNABLES");
    ::unsetenv("PADWRIGHT_LARGE_HEAP_PAGES");
}

}  // namespace
