// The run-at-login entry: where it goes for each setting of the XDG folders (never the root of
// the file system), the Exec line's quoting, and the file written, checked by the desktop's own
// validator, and removed.
#include "platform/files/AutostartEntry.h"
#include "platform/files/FileIo.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class AutostartEntry : public testing::Test {
protected:
    testsupport::TempHome home;
};

TEST_F(AutostartEntry, FolderFollowsTheXdgRules)
{
    const fs::path config = home.Path() / "config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(platform::AutostartFolder(), config / "autostart");
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(platform::AutostartFolder(), home.Path() / ".config" / "autostart") << "a relative value is ignored";
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::AutostartFolder(), home.Path() / ".config" / "autostart");

    // Neither gives a folder: nothing is written anywhere, the root least of all.
    setenv("HOME", "", 1);
    EXPECT_EQ(platform::AutostartFolder(), fs::path());
    EXPECT_EQ(platform::WriteAutostartEntry("Padwright", "/usr/bin/padwright"),
              platform::AutostartEntryWrite::NoFolder);
    EXPECT_FALSE(fs::exists("/autostart/Padwright.desktop"));
    EXPECT_FALSE(platform::AutostartEntryExists("Padwright"));
}

TEST_F(AutostartEntry, ExecQuotesAndEscapesThePath)
{
    struct Case {
        const char* path;
        const char* exec;
    };
    const Case cases[] = {
        {"/usr/bin/padwright", R"("/usr/bin/padwright")"},
        {"/opt/my app/padwright", R"("/opt/my app/padwright")"},
        {R"(/opt/"q"/$HOME/`x`)", R"("/opt/\\"q\\"/\\$HOME/\\`x\\`")"},
        {R"(/opt/back\slash)", R"("/opt/back\\\\slash")"},
        {"/opt/100%/run", R"("/opt/100%%/run")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::QuoteDesktopExecArgument(c.path), c.exec) << c.path;
}

TEST_F(AutostartEntry, WrittenEntryIsValidAndRemovable)
{
    const fs::path program = home.Path() / "my apps" / "pad$wright";
    ASSERT_EQ(platform::WriteAutostartEntry("Padwright", program.string()), platform::AutostartEntryWrite::Written);
    const fs::path file = home.Path() / ".config" / "autostart" / "Padwright.desktop";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(platform::AutostartEntryExists("Padwright"));
    const auto bytes = platform::ReadWholeFile(file, testsupport::kTestFileBytes);
    ASSERT_TRUE(bytes);
    const std::string text(bytes->begin(), bytes->end());
    EXPECT_NE(text.find("Exec=\"" + home.Path().string() + "/my apps/pad\\\\$wright\"\n"), std::string::npos) << text;
    const std::string validate = "desktop-file-validate '" + file.string() + "'";
    EXPECT_EQ(std::system(validate.c_str()), 0) << text;

    // Written again over the old one, and no temporary file stays.
    ASSERT_EQ(platform::WriteAutostartEntry("Padwright", "/usr/bin/padwright"),
              platform::AutostartEntryWrite::Written);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);

    EXPECT_TRUE(platform::RemoveAutostartEntry("Padwright"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(platform::RemoveAutostartEntry("Padwright")) << "nothing left to remove";
}

// Desktop entries are UTF-8 text and have no escape for other bytes: a program path that is not
// UTF-8 (a folder named in Latin-1, say) makes no entry rather than a file the desktop rejects.
TEST_F(AutostartEntry, AProgramPathThatIsNotUtf8WritesNothing)
{
    for (const char* path : {"/opt/caf\xE9/padwright", "/opt/\xFF/padwright", "/opt/cut\xC3"}) {
        EXPECT_EQ(platform::WriteAutostartEntry("Padwright", path), platform::AutostartEntryWrite::ProgramPathNotUtf8)
            << path;
        EXPECT_FALSE(platform::AutostartEntryExists("Padwright"));
    }
    EXPECT_EQ(platform::WriteAutostartEntry("Padwright", "/opt/caf\xC3\xA9/padwright"),
              platform::AutostartEntryWrite::Written);
}

}  // namespace
