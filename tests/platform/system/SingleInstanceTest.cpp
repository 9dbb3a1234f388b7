#include "platform/system/SingleInstance.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

using platform::SingleInstance;

// Keeps the startup ids of the wake-ups as the listener thread delivers them.
class WakeupCounter {
public:
    SingleInstance::WakeupHandler Callback()
    {
        return [this](const std::string& startupId) {
            std::lock_guard lock(m_mutex);
            m_startupIds.push_back(startupId);
            m_changed.notify_all();
        };
    }

    bool WaitFor(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return Count(lock) >= count; });
    }

    int Count()
    {
        std::unique_lock lock(m_mutex);
        return Count(lock);
    }

    std::vector<std::string> StartupIds()
    {
        std::lock_guard lock(m_mutex);
        return m_startupIds;
    }

private:
    int Count(const std::unique_lock<std::mutex>&) const { return static_cast<int>(m_startupIds.size()); }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_startupIds;
};

void SendRaw(const std::filesystem::path& socketPath, const std::string& bytes)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

TEST(SingleInstance, SecondStartWakesTheFirstAndIsToldToEnd)
{
    testsupport::TempHome home;
    WakeupCounter first;
    SingleInstance running(first.Callback());
    ASSERT_EQ(running.GetStart(), SingleInstance::Start::First);
    ASSERT_TRUE(running.IsListening());

    WakeupCounter second;
    SingleInstance later(second.Callback());
    EXPECT_EQ(later.GetStart(), SingleInstance::Start::Second);
    EXPECT_FALSE(later.IsListening());
    EXPECT_TRUE(first.WaitFor(1));
    EXPECT_EQ(first.StartupIds(), std::vector<std::string> {""});
    EXPECT_EQ(second.Count(), 0);
}

TEST(SingleInstance, NextStartAfterTheFirstEndedRunsNormally)
{
    testsupport::TempHome home;
    WakeupCounter counter;
    { SingleInstance first(counter.Callback()); }
    SingleInstance next(counter.Callback());
    EXPECT_EQ(next.GetStart(), SingleInstance::Start::First);
    EXPECT_TRUE(next.IsListening());
    EXPECT_EQ(counter.Count(), 0);
}

TEST(SingleInstance, SecondStartPassesOnItsStartupIdWhenItIsOne)
{
    struct Case {
        const char* what;
        std::string given;      // the later start's DESKTOP_STARTUP_ID
        std::string delivered;  // what the first instance is woken with
    };
    const Case cases[] = {
        {"launcher's id", "launcher/padwright/42-0-host_TIME123456", "launcher/padwright/42-0-host_TIME123456"},
        {"none", "", ""},
        {"with a blank", "id with blank_TIME1", ""},
        {"with a line break", "id\n_TIME1", ""},
        {"longest", std::string(256, 'i'), std::string(256, 'i')},
        {"too long", std::string(257, 'i'), ""},
    };
    testsupport::TempHome home;
    WakeupCounter first;
    SingleInstance running(first.Callback());
    int count = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        SingleInstance later([](const std::string&) {}, test.given);
        EXPECT_EQ(later.GetStart(), SingleInstance::Start::Second);
        ASSERT_TRUE(first.WaitFor(++count));
        EXPECT_EQ(first.StartupIds().back(), test.delivered);
    }
}

TEST(SingleInstance, OnlyTheWakeupWordAloneOrWithAStartupIdWakes)
{
    testsupport::TempHome home;
    WakeupCounter counter;
    SingleInstance running(counter.Callback());
    const auto socketPath = SingleInstance::PrivateFolder() / "QLRBNDPDWRGT.socket";

    const std::string word(SingleInstance::WakeupWord);
    const std::string wrong[] = {
        "hello", word + "x", word.substr(0, word.size() - 1), std::string(), word + " ", word + "  id_TIME1",
        word + " id_TIME1 more", word + " id_TIME1\n", word + "\tid_TIME1", word + " " + std::string(257, 'i'),
        word + " id\x01_TIME1", "x" + word,
    };
    for (const std::string& text : wrong)
        SendRaw(socketPath, text);
    SendRaw(socketPath, word + " id_TIME1");
    SendRaw(socketPath, word);
    // Connections are answered in order, so once the real words have arrived the wrong ones are done.
    ASSERT_TRUE(counter.WaitFor(2));
    EXPECT_EQ(counter.StartupIds(), (std::vector<std::string> {"id_TIME1", ""}));
}

TEST(SingleInstance, FolderOthersCouldReachIsRefusedAndTheProgramStillStarts)
{
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& runtime)> prepare;
    };
    const Case cases[] = {
        {"folder open to others", [](const auto& runtime) {
             std::filesystem::create_directory(runtime / "padwright");
             ::chmod((runtime / "padwright").c_str(), 0755);
         }},
        {"symbolic link to a private folder", [](const auto& runtime) {
             std::filesystem::create_directory(runtime / "elsewhere");
             ::chmod((runtime / "elsewhere").c_str(), 0700);
             std::filesystem::create_directory_symlink(runtime / "elsewhere", runtime / "padwright");
         }},
        {"plain file", [](const auto& runtime) { std::ofstream(runtime / "padwright") << "x"; }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        testsupport::TempHome home;
        const std::filesystem::path runtime = home.Path() / "runtime";
        test.prepare(runtime);
        EXPECT_TRUE(SingleInstance::PrivateFolder().empty());

        WakeupCounter counter;
        SingleInstance guard(counter.Callback());
        EXPECT_EQ(guard.GetStart(), SingleInstance::Start::First);
        EXPECT_FALSE(guard.IsListening());
    }
}

TEST(SingleInstance, WithoutRuntimeFolderUsesAPrivateFolderInTheHome)
{
    testsupport::TempHome home;
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::filesystem::path folder = SingleInstance::PrivateFolder();
    EXPECT_EQ(folder, home.Path() / ".cache" / "padwright");
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    WakeupCounter counter;
    SingleInstance running(counter.Callback());
    EXPECT_TRUE(running.IsListening());
    SingleInstance later(counter.Callback());
    EXPECT_EQ(later.GetStart(), SingleInstance::Start::Second);
    EXPECT_TRUE(counter.WaitFor(1));
}

TEST(SingleInstance, AFallbackFolderSomeoneElseTookIsNotUsed)
{
    struct Case {
        const char* what;
        std::function<bool(const std::filesystem::path& home)> prepare;  // false: cannot be set up here
    };
    const Case cases[] = {
        {"folder of another user", [](const auto& home) {
             std::filesystem::create_directories(home / ".cache" / "padwright");
             ::chmod((home / ".cache" / "padwright").c_str(), 0700);
             // Only root can give a folder away.
             return ::chown((home / ".cache" / "padwright").c_str(), 65534, 65534) == 0;
         }},
        {"cache folder others may change", [](const auto& home) {
             std::filesystem::create_directories(home / ".cache");
             ::chmod((home / ".cache").c_str(), 0777);
             return true;
         }},
        {"symbolic link", [](const auto& home) {
             std::filesystem::create_directories(home / ".cache");
             std::filesystem::create_directory(home / "elsewhere");
             ::chmod((home / "elsewhere").c_str(), 0700);
             std::filesystem::create_directory_symlink(home / "elsewhere", home / ".cache" / "padwright");
             return true;
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        testsupport::TempHome home;
        ::unsetenv("XDG_RUNTIME_DIR");
        if (!test.prepare(home.Path()))
            continue;
        EXPECT_TRUE(SingleInstance::PrivateFolder().empty());
        WakeupCounter counter;
        SingleInstance guard(counter.Callback());
        EXPECT_EQ(guard.GetStart(), SingleInstance::Start::First);
        EXPECT_FALSE(guard.IsListening());
    }
}

}  // namespace
