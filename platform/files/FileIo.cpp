#include "platform/files/FileIo.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform {

namespace {

std::nullopt_t Refused(FileReadError* error, FileReadError why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

FileReadError OpenError(int number)
{
    return number == ENOENT || number == ENOTDIR ? FileReadError::Missing : FileReadError::Unreadable;
}

// A bound in the units a user knows: whole megabytes, or gigabytes from one upwards.
std::wstring SizeText(std::uint64_t bytes)
{
    constexpr std::uint64_t kMegabyte = 1024 * 1024;
    constexpr std::uint64_t kGigabyte = 1024 * kMegabyte;
    if (bytes >= kGigabyte && bytes % kGigabyte == 0)
        return std::to_wstring(bytes / kGigabyte) + L" GB";
    if (bytes >= kMegabyte)
        return std::to_wstring(bytes / kMegabyte) + L" MB";
    return std::to_wstring(bytes) + L" bytes";
}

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

std::optional<FileReader> FileReader::Open(const std::filesystem::path& path, std::uint64_t maxBytes, FileReadError* error)
{
    // The kind is checked before the open: opening a named pipe waits for a writer, and opening
    // a device may already do something. The opened file is checked again, in case the name
    // was given to something else meanwhile, and opened without waiting for the same reason.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return Refused(error, OpenError(errno));
    if (!S_ISREG(info.st_mode))
        return Refused(error, FileReadError::NotRegularFile);
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return Refused(error, FileReadError::TooLarge);
    FileReader reader;
    reader.m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (reader.m_fd < 0)
        return Refused(error, OpenError(errno));
    if (::fstat(reader.m_fd, &info) != 0)
        return Refused(error, FileReadError::Unreadable);
    if (!S_ISREG(info.st_mode))
        return Refused(error, FileReadError::NotRegularFile);
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return Refused(error, FileReadError::TooLarge);
    reader.m_size = static_cast<std::uint64_t>(info.st_size);
    return reader;
}

FileReader::FileReader(FileReader&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(other.m_size), m_failed(other.m_failed)
{
}

FileReader::~FileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::size_t FileReader::Read(std::span<std::uint8_t> into)
{
    while (!m_failed && !into.empty()) {
        const ssize_t got = ::read(m_fd, into.data(), into.size());
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            m_failed = true;
    }
    return 0;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes,
                                                       FileReadError* error)
{
    std::optional<FileReader> reader = FileReader::Open(path, maxBytes, error);
    if (!reader)
        return std::nullopt;
    // One byte more than the file held when it was opened tells whether it grew since.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(reader->Size()) + 1);
    std::size_t held = 0;
    while (const std::size_t got = reader->Read({bytes.data() + held, bytes.size() - held})) {
        held += got;
        if (held == bytes.size()) {
            if (held > maxBytes)
                return Refused(error, FileReadError::TooLarge);  // it grew past the bound while it was read
            bytes.resize(std::min<std::uint64_t>(2 * held, maxBytes + 1));
        }
    }
    if (reader->Failed())
        return Refused(error, FileReadError::Unreadable);
    bytes.resize(held);
    return bytes;
}

std::wstring FileReadErrorText(FileReadError error, std::uint64_t maxBytes)
{
    switch (error) {
    case FileReadError::Missing: return L"it does not exist";
    case FileReadError::NotRegularFile: return L"it is not a regular file";
    case FileReadError::TooLarge:
        return L"it is larger than " + SizeText(maxBytes) + L", far more than any such file holds";
    case FileReadError::Unreadable: break;
    }
    return L"it could not be opened or read";
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::function<void(const FileByteSink&)>& produce,
                         std::error_code* error)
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
    try {
        produce([fd, &failure](std::span<const std::uint8_t> bytes) {
            for (std::size_t done = 0; done < bytes.size() && failure == 0;) {
                const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
                if (put < 0 && errno == EINTR)
                    continue;
                if (put <= 0)
                    failure = put < 0 ? errno : ENOSPC;
                else
                    done += static_cast<std::size_t>(put);
            }
        });
    } catch (...) {
        // Nothing half-made stays behind; the old file is as it was.
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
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

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::error_code* error)
{
    return WriteFileAtomically(
        path,
        [bytes](const FileByteSink& sink) {
            sink({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        },
        error);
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
