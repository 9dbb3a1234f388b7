#include "platform/files/FileIo.h"
#include "platform/ui/ProfileValues.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using platform::ReadWholeFile;

std::string ReadFile(const std::filesystem::path& path)
{
    const auto bytes = ReadWholeFile(path);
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

}  // namespace
