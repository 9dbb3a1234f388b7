#include "platform/files/FileIo.h"
#include "platform/ui/ProfileValues.h"
#include "tests/support/RefusedFiles.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::ReadWholeFile;

std::string ReadFile(const std::filesystem::path& path)
{
    const auto bytes = ReadWholeFile(path, testsupport::kTestFileBytes);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

TEST(ProfileValues, MissingValuesGiveTheDefaults)
{
    testsupport::TempHome home;
    platform::ProfileValues profile;
    EXPECT_EQ(profile.GetProfileInt(L"Settings", L"StartHidden", 0), 0);
    EXPECT_EQ(profile.GetProfileInt(L"Settings", L"ShowOSD", 1), 1);
    EXPECT_EQ(profile.GetProfileString(L"Settings", L"Sysex", L""), L"");
    EXPECT_FALSE(std::filesystem::exists(home.Path() / ".config/PadwrightDeck.conf"));
}

TEST(ProfileValues, WritesReachTheFileAtOnceAndReadBack)
{
    testsupport::TempHome home;
    platform::ProfileValues profile;
    // wx does not make the folder itself.
    std::filesystem::remove_all(home.Path() / ".config");

    ASSERT_TRUE(profile.WriteProfileInt(L"Settings", L"StartHidden", 1));
    ASSERT_TRUE(profile.WriteProfileInt(L"Editor", L"ViewWhiteSp", -7));
    ASSERT_TRUE(profile.WriteProfileString(L"Settings", L"Sysex", L"F0 00 20 29 F7"));

    const std::string file = ReadFile(home.Path() / ".config/PadwrightDeck.conf");
    EXPECT_NE(file.find("[Settings]"), std::string::npos) << file;
    EXPECT_NE(file.find("StartHidden=1"), std::string::npos) << file;
    EXPECT_NE(file.find("[Editor]"), std::string::npos) << file;

    EXPECT_EQ(profile.GetProfileInt(L"Settings", L"StartHidden", 0), 1);
    EXPECT_EQ(profile.GetProfileInt(L"Editor", L"ViewWhiteSp", 0), -7);
    EXPECT_EQ(profile.GetProfileString(L"Settings", L"Sysex", L""), L"F0 00 20 29 F7");
    EXPECT_EQ(platform::ProfileValues::FilePath(), (home.Path() / ".config/PadwrightDeck.conf").wstring());
}

TEST(ProfileValues, StringsComeBackExactly)
{
    testsupport::TempHome home;
    platform::ProfileValues profile;
    const std::wstring values[] = {
        L"$HOME and ${XDG_CONFIG_HOME}", L"  spaces around  ", L"\"quoted\"", L"back\\slash", L"line\nbreak",
        L"#not a comment", L"Umlaut \u00c4 and \u20ac",
    };
    for (const auto& value : values) {
        ASSERT_TRUE(profile.WriteProfileString(L"Settings", L"Sysex", value));
        EXPECT_EQ(profile.GetProfileString(L"Settings", L"Sysex", L""), value);
    }
}

TEST(ProfileValues, AValueThatIsNoNumberGivesTheDefault)
{
    testsupport::TempHome home;
    platform::ProfileValues profile;
    std::filesystem::create_directories(home.Path() / ".config");
    std::ofstream(home.Path() / ".config/PadwrightDeck.conf") << "[Settings]\nShowOSD=yes please\n";
    EXPECT_EQ(profile.GetProfileInt(L"Settings", L"ShowOSD", 1), 1);
}

TEST(ProfileValues, AKillDuringAWriteLeavesTheOldOrTheNewFileAndTheNextStartClearsUp)
{
    testsupport::TempHome home;
    platform::ProfileValues profile;
    // A large value makes each write long enough for kills to land inside it.
    const std::wstring padding(200'000, L'p');
    ASSERT_TRUE(profile.WriteProfileString(L"Settings", L"Padding", padding));
    ASSERT_TRUE(profile.WriteProfileInt(L"Settings", L"Counter", 0));

    std::mt19937 random(19);
    int lastCounter = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (int n = lastCounter + 1;; ++n)
                profile.WriteProfileInt(L"Settings", L"Counter", n);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30'000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        SCOPED_TRACE(round);
        ASSERT_EQ(profile.GetProfileString(L"Settings", L"Padding", L""), padding);
        const int counter = profile.GetProfileInt(L"Settings", L"Counter", -1);
        ASSERT_GE(counter, lastCounter);
        lastCounter = counter;
    }

    const auto folder = home.Path() / ".config";
    std::ofstream(folder / ".padwright-a1B2c3") << "left by a kill";
    std::ofstream(folder / "PadwrightDeck.confZ9y8X7") << "left by an older save";
    const std::string others[] = {".padwright-a1B2c", "PadwrightDeck.conf.bak", "other.conf", "PadwrightDeck.conf"};
    for (const auto& name : others) {
        if (!std::filesystem::exists(folder / name))
            std::ofstream(folder / name) << "kept";
    }
    platform::ProfileValues::RemoveLeftoverTemporaryFiles();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> {".padwright-a1B2c", "PadwrightDeck.conf", "PadwrightDeck.conf.bak",
                                               "other.conf"}));
    EXPECT_EQ(profile.GetProfileString(L"Settings", L"Padding", L""), padding);
}

TEST(ProfileValues, AWriteThatFailsSaysSoAndAnUnreadableFileIsNotWrittenOver)
{
    testsupport::TempHome home;
    platform::ProfileValues profile;
    ASSERT_TRUE(profile.WriteProfileInt(L"Settings", L"ShowOSD", 0));
    const auto folder = home.Path() / ".config";

    // A folder that refuses new files: the temporary file cannot be made.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool enforced = ::access(folder.c_str(), W_OK) != 0;  // root writes anyway
    if (enforced) {
        EXPECT_FALSE(profile.WriteProfileInt(L"Settings", L"StartHidden", 1));
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);

    // A file in place of the profile that cannot be read as a file.
    std::filesystem::remove(folder / "PadwrightDeck.conf");
    std::filesystem::create_directory(folder / "PadwrightDeck.conf");
    EXPECT_FALSE(profile.WriteProfileInt(L"Settings", L"StartHidden", 1));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "PadwrightDeck.conf"));

    // A named pipe is not opened: the program would wait for a writer at its first setting.
    std::filesystem::remove(folder / "PadwrightDeck.conf");
    testsupport::NamedPipe pipe(folder / "PadwrightDeck.conf");
    ASSERT_TRUE(pipe.Made());
    EXPECT_EQ(profile.GetProfileInt(L"Settings", L"ShowOSD", 1), 1);
    EXPECT_FALSE(profile.WriteProfileInt(L"Settings", L"StartHidden", 1));
    EXPECT_FALSE(pipe.ReaderWasReleased()) << "the pipe was opened";
}

}  // namespace
