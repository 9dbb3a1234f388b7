#include "platform/files/FileIo.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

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
