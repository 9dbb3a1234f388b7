#include "platform/system/SingleInstance.h"

#include "platform/system/StartupId.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace platform {

namespace {

constexpr const char* LockName = "QLRBNDPDWRGT.lock";
constexpr const char* SocketName = "QLRBNDPDWRGT.socket";

// How long a later start keeps trying to reach a first instance that holds the lock but has
// not bound its socket yet, and how long either side waits for the other's bytes.
constexpr int ConnectAttempts = 20;
constexpr auto ConnectRetryPause = std::chrono::milliseconds(50);
constexpr timeval TransferTimeout = {0, 500'000};

bool IsPrivateFolderOfOurs(const std::filesystem::path& folder)
{
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Ours, a real folder, and nobody else may add, remove or rename what is in it.
bool IsFolderOnlyWeMayChange(const std::filesystem::path& folder)
{
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 022) == 0;
}

// $HOME, else the home folder of the user's account; empty when neither is an absolute path.
std::filesystem::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    if (const passwd* account = ::getpwuid(::geteuid()); account && account->pw_dir && *account->pw_dir == '/')
        return account->pw_dir;
    return {};
}

std::optional<sockaddr_un> SocketAddress(const std::filesystem::path& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.size() >= sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

bool PeerIsOurUser(int socketFd)
{
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

void SetTransferTimeouts(int socketFd)
{
    ::setsockopt(socketFd, SOL_SOCKET, SO_RCVTIMEO, &TransferTimeout, sizeof(TransferTimeout));
    ::setsockopt(socketFd, SOL_SOCKET, SO_SNDTIMEO, &TransferTimeout, sizeof(TransferTimeout));
}

// The longest wake-up: the word, a blank and the longest startup id.
constexpr size_t MaxWakeupLength = SingleInstance::WakeupWord.size() + 1 + MaxStartupIdLength;

// Sends the wake-up word to the first instance, with the startup id when it is one. It only
// queues bytes on a socket that the first instance's listener thread drains, so a busy first
// instance never blocks this start.
void SendWakeup(const std::filesystem::path& socketPath, std::string_view startupId)
{
    const auto address = SocketAddress(socketPath);
    if (!address)
        return;
    std::string wakeup(SingleInstance::WakeupWord);
    if (IsStartupId(startupId))
        wakeup.append(" ").append(startupId);
    for (int attempt = 0; attempt < ConnectAttempts; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0) {
            SetTransferTimeouts(fd);
            if (PeerIsOurUser(fd))
                ::send(fd, wakeup.data(), wakeup.size(), MSG_NOSIGNAL);
            ::close(fd);
            return;
        }
        const int error = errno;
        ::close(fd);
        if (error != ENOENT && error != ECONNREFUSED)
            return;
        std::this_thread::sleep_for(ConnectRetryPause);
    }
}

}  // namespace

std::filesystem::path SingleInstance::PrivateFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && std::filesystem::path(runtime).is_absolute()) {
        const std::filesystem::path folder = std::filesystem::path(runtime) / "padwright";
        ::mkdir(folder.c_str(), 0700);
        return IsPrivateFolderOfOurs(folder) ? folder : std::filesystem::path();
    }

    // Not a name in the shared /tmp, which another user could make first: a folder in the
    // user's own home, in a parent only the user may change.
    const std::filesystem::path home = HomeFolder();
    if (home.empty())
        return {};
    const std::filesystem::path cache = home / ".cache";
    const std::filesystem::path folder = cache / "padwright";
    ::mkdir(cache.c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    return IsFolderOnlyWeMayChange(cache) && IsPrivateFolderOfOurs(folder) ? folder : std::filesystem::path();
}

SingleInstance::SingleInstance(WakeupHandler onWakeup, std::string_view startupId)
    : m_onWakeup(std::move(onWakeup))
{
    const std::filesystem::path folder = PrivateFolder();
    if (folder.empty())
        return;
    m_lockFd = ::open((folder / LockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0)
        return;
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldByAnother = errno == EWOULDBLOCK;
        ::close(m_lockFd);
        m_lockFd = -1;
        if (heldByAnother) {
            m_start = Start::Second;
            SendWakeup(folder / SocketName, startupId);
        }
        return;
    }
    StartListening(folder / SocketName);
}

SingleInstance::~SingleInstance()
{
    if (m_listener.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const auto written = ::write(m_stopPipe[1], &stop, 1);
        m_listener.join();
    }
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        ::unlink(m_socketPath.c_str());
    }
    for (const int fd : m_stopPipe) {
        if (fd >= 0)
            ::close(fd);
    }
    // Closing the lock file releases the lock; the file itself stays, since removing it could
    // let two later starts lock two different files.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void SingleInstance::StartListening(const std::filesystem::path& socketPath)
{
    const auto address = SocketAddress(socketPath);
    if (!address || ::pipe2(m_stopPipe, O_CLOEXEC) != 0)
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // We hold the lock, so a socket file left here belongs to an instance that has ended.
    ::unlink(socketPath.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return;
    }
    m_listenFd = fd;
    m_socketPath = socketPath;
    m_listener = std::thread([this] { Listen(); });
}

void SingleInstance::Listen()
{
    for (;;) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents & POLLIN) {
            const int connection = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                AnswerConnection(connection);
                ::close(connection);
            }
        }
    }
}

void SingleInstance::AnswerConnection(int connection)
{
    if (!PeerIsOurUser(connection))
        return;
    SetTransferTimeouts(connection);
    // One byte more than the longest wake-up, so that a longer text is seen as different.
    char buffer[MaxWakeupLength + 1];
    size_t received = 0;
    while (received < sizeof(buffer)) {
        const ssize_t count = ::recv(connection, buffer + received, sizeof(buffer) - received, 0);
        if (count <= 0)
            break;
        received += static_cast<size_t>(count);
    }
    const std::string_view wakeup(buffer, received);
    if (!wakeup.starts_with(WakeupWord) || !m_onWakeup)
        return;
    const std::string_view rest = wakeup.substr(WakeupWord.size());
    if (rest.empty())
        m_onWakeup({});
    else if (rest.front() == ' ' && IsStartupId(rest.substr(1)))
        m_onWakeup(std::string(rest.substr(1)));
}

}  // namespace platform
