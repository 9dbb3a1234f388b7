#include "platform/files/FileIo.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return bytes;
}

namespace {

bool Failed(std::error_code* error, int code)
{
    if (error)
        *error = std::error_code(code, std::generic_category());
    return false;
}

bool IsLeftoverName(const std::string& name, std::string_view prefix)
{
    constexpr std::size_t kRandomPart = 6;  // what mkstemp puts in place of its XXXXXX
    return name.size() == prefix.size() + kRandomPart && name.starts_with(prefix)
           && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                          [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::error_code* error)
{
    // A short temporary name beside the file, so a file name near the length limit still works.
    std::string temporary = (path.parent_path() / (std::string(kTemporaryFilePrefix) + "XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return Failed(error, errno);
    // mkstemp makes the file 0600; a rewritten file gets the usual mode for user files.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    int failure = 0;
    for (std::size_t done = 0; done < bytes.size() && failure == 0;) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            failure = put < 0 ? errno : ENOSPC;
        else
            done += static_cast<std::size_t>(put);
    }
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        return Failed(error, failure);
    }
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                         std::error_code* error)
{
    return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                               error);
}

int RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder, std::string_view prefix)
{
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        // A link or a folder of that name is not ours to remove.
        if (!entry.is_symlink(ignored) && entry.is_regular_file(ignored)
            && IsLeftoverName(entry.path().filename().string(), prefix)
            && std::filesystem::remove(entry.path(), ignored))
            ++removed;
    }
    return removed;
}

std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& path)
{
    // Renamed rather than copied: it cannot fail half-way, and the next start does not find the
    // same damage again.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::filesystem::path aside = path;
        aside += ".damaged";
        if (attempt > 1)
            aside += "-" + std::to_string(attempt);
        std::error_code error;
        if (std::filesystem::exists(aside, error) || error)
            continue;
        std::filesystem::rename(path, aside, error);
        return error ? std::nullopt : std::optional(aside);
    }
    return std::nullopt;
}

}  // namespace platform
