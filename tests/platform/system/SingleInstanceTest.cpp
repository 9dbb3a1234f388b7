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

namespace {

using platform::SingleInstance;

// Counts wake-ups as the listener thread delivers them.
class WakeupCounter {
public:
    std::function<void()> Callback()
    {
        return [this] {
            std::lock_guard lock(m_mutex);
            ++m_count;
            m_changed.notify_all();
        };
    }

    bool WaitFor(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_count >= count; });
    }

    int Count()
    {
        std::lock_guard lock(m_mutex);
        return m_count;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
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

TEST(SingleInstance, OnlyTheExactWakeupWordWakes)
{
    testsupport::TempHome home;
    WakeupCounter counter;
    SingleInstance running(counter.Callback());
    const auto socketPath = SingleInstance::PrivateFolder() / "QLRBNDPDWRGT.socket";

    const std::string word(SingleInstance::WakeupWord);
    for (const std::string& wrong : {std::string("hello"), word + "x", word.substr(0, word.size() - 1), std::string()})
        SendRaw(socketPath, wrong);
    SendRaw(socketPath, word);
    // Connections are answered in order, so once the real word has arrived the wrong ones are done.
    ASSERT_TRUE(counter.WaitFor(1));
    EXPECT_EQ(counter.Count(), 1);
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
