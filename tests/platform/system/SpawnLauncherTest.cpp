// Launching programs and opening documents and web pages: arguments arrive one by one as they
// were given, whatever characters they hold, failures come back as errors, and finished
// children are collected.
#include "platform/system/SpawnLauncher.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadWhenWritten(const fs::path& path)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        // The writers end their output with a line "end".
        if (text.str().ends_with("end\n"))
            return text.str();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(not written)";
}

void WriteScript(const fs::path& path, const std::string& body)
{
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
}

// The states of this process's children, one letter each ('Z' for a zombie), read in one pass
// over /proc so that a child changing state during the pass is seen once.
std::string ChildStates()
{
    std::string states;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (name) state ppid ...
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char childState = 0;
        int parent = 0;
        rest >> childState >> parent;
        if (parent == getpid())
            states += childState;
    }
    return states;
}

class SpawnLauncherTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_output = m_folder.Path() / "output.txt";
        // xdg-open hands web addresses (and, without a desktop, other things) to $BROWSER.
        WriteScript(m_folder.Path() / "browser", "printf '%s\\n' \"$@\" end > \"$LAUNCH_OUTPUT\"");
        setenv("LAUNCH_OUTPUT", m_output.c_str(), 1);
        setenv("BROWSER", (m_folder.Path() / "browser").c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("XDG_CURRENT_DESKTOP");
    }

    void TearDown() override
    {
        unsetenv("LAUNCH_OUTPUT");
        unsetenv("BROWSER");
    }

    testsupport::TempFolder m_folder;
    fs::path m_output;
    platform::SpawnLauncher m_launcher;
};

TEST_F(SpawnLauncherTest, PassesEveryArgumentAsItIs)
{
    const fs::path injected = m_folder.Path() / "injected";
    const std::vector<std::string> arguments = {
        "-c", "printf '%s\\n' \"$@\" end > \"$0\"", m_output.string(), "two words; touch " + injected.string(),
        "$(touch " + injected.string() + ")", "`id`", "*", "",
    };

    ASSERT_FALSE(m_launcher.Run("/bin/sh", arguments));

    EXPECT_EQ(ReadWhenWritten(m_output), "two words; touch " + injected.string() + "\n$(touch " + injected.string()
                                             + ")\n`id`\n*\n\nend\n");
    EXPECT_FALSE(fs::exists(injected));
}

TEST_F(SpawnLauncherTest, ReportsAProgramThatCannotStart)
{
    EXPECT_EQ(m_launcher.Run("no-such-program-here", {}), std::errc::no_such_file_or_directory);
    EXPECT_EQ(m_launcher.Run((m_folder.Path() / "missing").string(), {}), std::errc::no_such_file_or_directory);
    EXPECT_EQ(m_launcher.Run("", {}), std::errc::invalid_argument);
    EXPECT_EQ(m_launcher.Open(""), std::errc::invalid_argument);
}

TEST_F(SpawnLauncherTest, OpensWebAddressesThroughTheDesktop)
{
    const struct {
        std::string target;
        std::string received;
    } cases[] = {
        {"https://example.org/search?q=a b;c&d='e'", "https://example.org/search?q=a b;c&d='e'"},
        {"www.example.org/$(id)", "http://www.example.org/$(id)"},
        {"WWW.Example.org", "http://WWW.Example.org"},
        {"ftp.example.org", "ftp://ftp.example.org"},
    };
    for (const auto& item : cases) {
        fs::remove(m_output);
        ASSERT_FALSE(m_launcher.Open(item.target)) << item.target;
        EXPECT_EQ(ReadWhenWritten(m_output), item.received + "\nend\n") << item.target;
    }
}

TEST_F(SpawnLauncherTest, RunsProgramsAndOpensOtherFiles)
{
    const fs::path program = m_folder.Path() / "tool with space";
    WriteScript(program, "printf '%s\\n' ran end > \"$LAUNCH_OUTPUT\"");
    ASSERT_FALSE(m_launcher.Open(program.string()));
    EXPECT_EQ(ReadWhenWritten(m_output), "ran\nend\n");

    // An executable document is opened, not run; a name that could pass for an option of the
    // opener reaches it as a file.
    const fs::path document = m_folder.Path() / "-notes.txt";
    std::ofstream(document) << "printf '%s\\n' ran end > \"$LAUNCH_OUTPUT\"\n";
    fs::permissions(document, fs::perms::owner_all);
    const fs::path previous = fs::current_path();
    fs::current_path(m_folder.Path());
    fs::remove(m_output);
    const std::error_code opened = m_launcher.Open("-notes.txt");
    fs::current_path(previous);
    ASSERT_FALSE(opened);
    EXPECT_EQ(ReadWhenWritten(m_output), "./-notes.txt\nend\n");
}

TEST_F(SpawnLauncherTest, LeavesNoZombies)
{
    for (int round = 0; round < 5; ++round)
        ASSERT_FALSE(m_launcher.Run("true", {}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The reaper takes each child a moment after it ends: wait until none is left in any state.
    while (!ChildStates().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(std::ranges::count(ChildStates(), 'Z'), 0);
}

}  // namespace
