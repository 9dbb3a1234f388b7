// Files that no reader of the program may take, as a user can pick or keep them: a named pipe,
// which blocks a reader that opens it until a writer comes; a device without end (/dev/zero);
// and a sparse file far larger than any file of its kind, which takes no room on the disk.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

namespace testsupport {

inline const std::filesystem::path kEndlessDevice = "/dev/zero";

// A file of the size that reads as zeros, made with truncate: nothing of it is on the disk.
inline std::filesystem::path MakeSparseFile(const std::filesystem::path& path, std::uint64_t size)
{
    std::ofstream(path).close();
    if (::truncate(path.c_str(), static_cast<off_t>(size)) != 0)
        return {};
    return path;
}

// A named pipe that releases any reader waiting on it: a reader that opened it would otherwise
// wait for ever, so the test would hang instead of failing. The pipe is watched from a thread
// of its own, since the reader may be the test's own thread.
class NamedPipe {
public:
    explicit NamedPipe(std::filesystem::path path) : m_path(std::move(path))
    {
        m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
        m_watch = std::thread([this] {
            while (!m_stop) {
                // Opening the writer's end without waiting works only while a reader has the
                // pipe open; closing it at once gives that reader the end of the file. Whatever
                // took the pipe's name (a reader may move it away) is not touched.
                struct stat info {};
                const bool isPipe = ::lstat(m_path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
                const int fd = isPipe ? ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC) : -1;
                if (fd >= 0) {
                    ::close(fd);
                    m_readerReleased = true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~NamedPipe()
    {
        m_stop = true;
        m_watch.join();
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    bool Made() const { return m_made; }
    // Whether some reader opened the pipe and had to be released.
    bool ReaderWasReleased() const { return m_readerReleased; }

private:
    std::filesystem::path m_path;
    bool m_made = false;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_readerReleased = false;
    std::thread m_watch;  // last: it uses the members above
};

}  // namespace testsupport
