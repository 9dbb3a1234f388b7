#include "platform/files/FileIo.h"

#include "tests/support/RefusedFiles.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>

using namespace platform;

TEST(FileIo, RewriteReplacesTheFileAndLeavesNoTemporary)
{
    testsupport::TempFolder folder;
    const auto file = folder.Path() / "settings.ini";
    ASSERT_TRUE(WriteFileAtomically(file, std::string_view("old")));
    ASSERT_TRUE(WriteFileAtomically(file, std::vector<std::uint8_t>{'n', 'e', 'w', 0}));
    EXPECT_EQ(ReadWholeFile(file, testsupport::kTestFileBytes), (std::vector<std::uint8_t>{'n', 'e', 'w', 0}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(FileIo, FailuresAreReportedAndChangeNothing)
{
    testsupport::TempFolder folder;
    EXPECT_FALSE(WriteFileAtomically(folder.Path() / "missing" / "x", std::string_view("x")));
    EXPECT_FALSE(ReadWholeFile(folder.Path() / "nothing", testsupport::kTestFileBytes).has_value());
}

// Only regular files are read, and only up to the bound: a pipe or a device never blocks or
// feeds the reader without end, and the checks are made before a byte is read.
TEST(FileIo, ReadsRegularFilesUpToTheBoundAndRefusesEverythingElse)
{
    testsupport::TempFolder folder;
    const auto file = folder.Path() / "ten";
    ASSERT_TRUE(WriteFileAtomically(file, std::string_view("0123456789")));
    std::filesystem::create_symlink(file, folder.Path() / "link");
    std::filesystem::create_directory(folder.Path() / "folder");
    testsupport::NamedPipe pipe(folder.Path() / "pipe");
    ASSERT_TRUE(pipe.Made());

    struct Case {
        const char* name;
        std::filesystem::path path;
        std::uint64_t bound;
        std::optional<FileReadError> error;  // nothing: read
    };
    const Case cases[] = {
        {"a file of the bound's size", file, 10, {}},
        {"a link to it", folder.Path() / "link", 10, {}},
        {"one byte over the bound", file, 9, FileReadError::TooLarge},
        {"a sparse file far over the bound", testsupport::MakeSparseFile(folder.Path() / "sparse", 5ull << 30),
         1 << 20, FileReadError::TooLarge},
        // Its size says 0, but its text is longer than the bound: checked while it is read.
        {"a file larger than its size says", "/proc/self/maps", 16, FileReadError::TooLarge},
        {"a named pipe", pipe.Path(), 1 << 20, FileReadError::NotRegularFile},
        {"a device", testsupport::kEndlessDevice, 1 << 20, FileReadError::NotRegularFile},
        {"a folder", folder.Path() / "folder", 1 << 20, FileReadError::NotRegularFile},
        {"nothing", folder.Path() / "nothing", 1 << 20, FileReadError::Missing},
        {"below a file", file / "below", 1 << 20, FileReadError::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileReadError error = FileReadError::Unreadable;
        const auto bytes = ReadWholeFile(c.path, c.bound, &error);
        EXPECT_EQ(bytes.has_value(), !c.error.has_value());
        if (c.error) {
            EXPECT_EQ(error, *c.error);
        } else if (bytes) {
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "0123456789");
        }
    }
    EXPECT_FALSE(pipe.ReaderWasReleased()) << "the pipe was opened";
}

TEST(FileIo, ARefusalSaysWhyInWords)
{
    EXPECT_EQ(FileReadErrorText(FileReadError::TooLarge, 64ull << 20),
              L"it is larger than 64 MB, far more than any such file holds");
    EXPECT_EQ(FileReadErrorText(FileReadError::TooLarge, 1ull << 30),
              L"it is larger than 1 GB, far more than any such file holds");
    EXPECT_EQ(FileReadErrorText(FileReadError::NotRegularFile, 1), L"it is not a regular file");
}

TEST(FileIo, ANameAtTheLengthLimitCanBeRewritten)
{
    testsupport::TempFolder folder;
    const auto file = folder.Path() / std::string(255, 'n');
    ASSERT_TRUE(WriteFileAtomically(file, std::string_view("one")));
    ASSERT_TRUE(WriteFileAtomically(file, std::string_view("two")));
    EXPECT_EQ(ReadWholeFile(file, testsupport::kTestFileBytes), (std::vector<std::uint8_t>{'t', 'w', 'o'}));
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
        const auto kept = ReadWholeFile(file, testsupport::kTestFileBytes);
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

// Bytes made while the file is written land in it in order; a maker that fails half-way leaves
// the old file and no temporary.
TEST(FileIo, BytesMadeWhileWritingReplaceTheFileWholeOrNotAtAll)
{
    testsupport::TempFolder folder;
    const auto file = folder.Path() / "settings.ini";
    ASSERT_TRUE(WriteFileAtomically(file, [](const FileByteSink& sink) {
        sink(std::vector<std::uint8_t> {'o', 'l'});
        sink(std::vector<std::uint8_t> {});
        sink(std::vector<std::uint8_t> {'d'});
    }));
    EXPECT_EQ(ReadWholeFile(file, testsupport::kTestFileBytes), (std::vector<std::uint8_t> {'o', 'l', 'd'}));
    EXPECT_THROW(WriteFileAtomically(file, [](const FileByteSink& sink) {
                     sink(std::vector<std::uint8_t> {'n', 'e'});
                     throw std::bad_alloc();
                 }),
                 std::bad_alloc);
    EXPECT_EQ(ReadWholeFile(file, testsupport::kTestFileBytes), (std::vector<std::uint8_t> {'o', 'l', 'd'}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}
