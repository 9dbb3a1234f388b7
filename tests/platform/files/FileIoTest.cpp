#include "platform/files/FileIo.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

using namespace platform;

TEST(FileIo, RewriteReplacesTheFileAndLeavesNoTemporary)
{
    testsupport::TempFolder folder;
    const auto file = folder.Path() / "settings.ini";
    ASSERT_TRUE(WriteFileAtomically(file, std::string_view("old")));
    ASSERT_TRUE(WriteFileAtomically(file, std::vector<std::uint8_t>{'n', 'e', 'w', 0}));
    EXPECT_EQ(ReadWholeFile(file), (std::vector<std::uint8_t>{'n', 'e', 'w', 0}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(FileIo, FailuresAreReportedAndChangeNothing)
{
    testsupport::TempFolder folder;
    EXPECT_FALSE(WriteFileAtomically(folder.Path() / "missing" / "x", std::string_view("x")));
    EXPECT_FALSE(ReadWholeFile(folder.Path() / "nothing").has_value());
}

TEST(FileIo, ANameAtTheLengthLimitCanBeRewritten)
{
    testsupport::TempFolder folder;
    const auto file = folder.Path() / std::string(255, 'n');
    ASSERT_TRUE(WriteFileAtomically(file, std::string_view("one")));
    ASSERT_TRUE(WriteFileAtomically(file, std::string_view("two")));
    EXPECT_EQ(ReadWholeFile(file), (std::vector<std::uint8_t>{'t', 'w', 'o'}));
}

TEST(FileIo, AFailedWriteSaysWhy)
{
    testsupport::TempFolder folder;
    std::error_code error;
    EXPECT_FALSE(WriteFileAtomically(folder.Path() / "missing" / "x", std::string_view("x"), &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    std::filesystem::create_directory(folder.Path() / "folder");
    EXPECT_FALSE(WriteFileAtomically(folder.Path() / "folder", std::string_view("x"), &error));
    EXPECT_EQ(error, std::errc::is_a_directory);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);  // no temporary left
}

bool MapOwnId(const char* file, const std::string& line)
{
    std::ofstream out(file);
    out << line;
    out.flush();
    return static_cast<bool>(out);
}

// On a full disk the old file stays whole and the temporary file goes. The disk is a small
// tmpfs mounted in a child process of its own (a user and mount namespace, so no rights are
// needed); where the system allows no such namespace the test is skipped.
TEST(FileIo, AFullDiskLeavesTheOldFile)
{
    testsupport::TempFolder folder;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !MapOwnId("/proc/self/setgroups", "deny")
            || !MapOwnId("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !MapOwnId("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")
            || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", folder.Path().c_str(), "tmpfs", 0, "size=16k") != 0)
            ::_exit(77);
        const auto file = folder.Path() / "settings.ini";
        std::error_code error;
        const bool small = WriteFileAtomically(file, std::string(1000, 'a'));
        const bool large = WriteFileAtomically(file, std::string(100'000, 'b'), &error);
        const auto kept = ReadWholeFile(file);
        const bool alone = std::distance(std::filesystem::directory_iterator(folder.Path()), {}) == 1;
        ::_exit(small && !large && error == std::errc::no_space_on_device && kept
                        && *kept == std::vector<std::uint8_t>(1000, 'a') && alone
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no user and mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
