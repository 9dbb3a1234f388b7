// Lets one instance of the program run per user: the first start holds a lock file for the
// life of the process and listens on a private Unix socket; a later start sends the wake-up
// word over that socket, with the startup notification a launcher gave it, and is told to end.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

class SingleInstance {
public:
    // The word a later start sends, alone or followed by a blank and the start's startup id (see
    // IsStartupId); the listener accepts nothing else.
    static constexpr std::string_view WakeupWord = "QuillarbendZTRV_Wakeup";

    enum class Start {
        First,   // this process runs the program
        Second,  // another instance runs; it has been woken, and this process should end
    };

    // Given the startup id of the later start that woke it (empty when that start had none, or
    // one that is no startup id). It runs on the listener thread, so it may only post to the UI
    // thread.
    using WakeupHandler = std::function<void(const std::string& startupId)>;

    // A later start passes `startupId` (its DESKTOP_STARTUP_ID) on with the wake-up when it is a
    // startup id; otherwise it wakes the first without one.
    // When no lock can be made at all (no private folder, no lock file), the process starts as
    // the first instance without a listener: a broken runtime folder must not keep the program
    // from starting.
    explicit SingleInstance(WakeupHandler onWakeup, std::string_view startupId = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Start GetStart() const { return m_start; }
    bool IsListening() const { return m_listenFd >= 0; }

    // The private folder that holds the lock file and the socket: "padwright" in
    // $XDG_RUNTIME_DIR, else "~/.cache/padwright" (in a ~/.cache that only the user may change);
    // made with mode 0700 and accepted only when it is a real folder of ours that nobody else
    // may enter. Empty when that fails.
    static std::filesystem::path PrivateFolder();

private:
    void StartListening(const std::filesystem::path& socketPath);
    void Listen();
    void AnswerConnection(int connection);

    WakeupHandler m_onWakeup;
    Start m_start = Start::First;
    int m_lockFd = -1;
    int m_listenFd = -1;
    int m_stopPipe[2] = {-1, -1};
    std::filesystem::path m_socketPath;
    std::thread m_listener;
};

}  // namespace platform
