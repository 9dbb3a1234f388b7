// The file commands' memory: the proposed name, the form of the next save, the parked script.
#include "editor/model/ScriptFileState.h"

#include "platform/files/FileIo.h"
#include "platform/files/TextEncoding.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

class ScriptFileStateTest : public testing::Test {
protected:
    std::wstring File(const char* name, const Bytes& bytes)
    {
        const auto path = folder.Path() / name;
        EXPECT_TRUE(platform::WriteFileAtomically(path, bytes));
        return platform::NarrowToWide(path.string());
    }
    Bytes Read(const std::wstring& path) { return platform::ReadWholeFile(platform::WideToNarrow(path), testsupport::kTestFileBytes).value_or(Bytes{}); }

    testsupport::TempFolder folder;
    CScriptFileState state;
    const Bytes utf16 = {0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0};
};

TEST_F(ScriptFileStateTest, SavesTakeTheFormOfTheLastLoadAlsoAfterNew)
{
    const std::wstring out = platform::NarrowToWide((folder.Path() / "out.script").string());
    ASSERT_TRUE(state.Save(out, L"x\n"));
    EXPECT_EQ(Read(out), (Bytes{'x', '\r', '\n'}));  // nothing loaded yet: UTF-8

    ASSERT_EQ(state.Open(File("wide.script", utf16)), L"a\n");
    EXPECT_EQ(state.FileName(), L"wide.script");
    state.ForgetFileName();
    EXPECT_EQ(state.FileName(), L"");
    ASSERT_TRUE(state.Save(out, L"b\n"));
    EXPECT_EQ(Read(out), (Bytes{0xFF, 0xFE, 'b', 0, '\r', 0, '\n', 0}));
    EXPECT_EQ(state.FileName(), L"out.script");

    // An empty file opens as an empty text and leaves the form as it was.
    ASSERT_EQ(state.Open(File("empty.script", {})), L"");
    EXPECT_EQ(state.Encoding(), ScriptFileEncoding::Utf16);
    ASSERT_EQ(state.Open(File("narrow.script", {'c'})), L"c");
    EXPECT_EQ(state.Encoding(), ScriptFileEncoding::Narrow);
}

TEST_F(ScriptFileStateTest, AFailedOpenChangesNothing)
{
    ASSERT_TRUE(state.Open(File("wide.script", utf16)));
    EXPECT_FALSE(state.Open(platform::NarrowToWide((folder.Path() / "missing.script").string())));
    std::filesystem::create_directory(folder.Path() / "folder.script");
    EXPECT_FALSE(state.Open(platform::NarrowToWide((folder.Path() / "folder.script").string())));
    EXPECT_EQ(state.FileName(), L"wide.script");
    EXPECT_EQ(state.Encoding(), ScriptFileEncoding::Utf16);
}

TEST_F(ScriptFileStateTest, AFailedSaveLeavesTheOldFileWhole)
{
    const std::wstring old = File("old.script", {'o', 'l', 'd'});
    std::filesystem::remove(folder.Path() / "old.script");
    std::filesystem::create_directory(folder.Path() / "old.script");  // nothing can replace it
    EXPECT_FALSE(state.Save(old, L"new"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "old.script"));
    EXPECT_FALSE(state.Save(platform::NarrowToWide((folder.Path() / "none" / "x.script").string()), L"new"));
}

TEST_F(ScriptFileStateTest, TheParkedScriptComesBackOnceWithItsForm)
{
    ASSERT_TRUE(state.Open(File("wide.script", utf16)));
    EXPECT_FALSE(state.HasParked());
    state.Park(L"//parked\r\nlines\n");
    ASSERT_TRUE(state.Open(File("narrow.script", {'n'})));
    EXPECT_TRUE(state.HasParked());
    EXPECT_EQ(state.TakeParked(), L"//parked\r\nlines\n");
    EXPECT_EQ(state.Encoding(), ScriptFileEncoding::Utf16);
    EXPECT_FALSE(state.TakeParked());
}

}  // namespace
