// Whole-file reads and safe rewrites. A file the program reads is a regular file no larger
// than its reader's bound. A file the program rewrites goes to a temporary file in the same
// folder first and is renamed over the old one, so a crash or a full disk never leaves a
// half-written file where the user's data was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

// Why a file was not read.
enum class FileReadError {
    Missing,         // nothing of that name
    NotRegularFile,  // a folder, a named pipe, a device or a socket
    TooLarge,        // larger than the reader's bound
    Unreadable,      // it could not be opened or read: no permission, an input/output error
};

// Whether the file is there but is not one any reader takes, which its reader tells the user
// of; a file that is missing or cannot be opened is a plain failure to read.
inline bool IsRefusedFile(FileReadError error)
{
    return error == FileReadError::NotRegularFile || error == FileReadError::TooLarge;
}

// A regular file of at most maxBytes, open for reading in parts.
class FileReader {
public:
    // The file when it is one (see ReadWholeFile); otherwise nothing, and the error (when
    // asked for) says why.
    static std::optional<FileReader> Open(const std::filesystem::path& path, std::uint64_t maxBytes,
                                          FileReadError* error = nullptr);
    FileReader(FileReader&& other) noexcept;
    FileReader& operator=(FileReader&&) = delete;
    ~FileReader();

    // Its size when it was opened.
    std::uint64_t Size() const { return m_size; }
    // Reads the next bytes into the start of the span; how many, 0 at the end of the file and
    // once a read failed.
    std::size_t Read(std::span<std::uint8_t> into);
    bool Failed() const { return m_failed; }

private:
    FileReader() = default;

    int m_fd = -1;
    std::uint64_t m_size = 0;
    bool m_failed = false;
};

// The whole file, when it is a regular file of at most maxBytes; otherwise nothing, and the
// error (when asked for) says why. A named pipe or a device is never opened for reading, so
// nothing blocks on one or reads on without end, and a file that grows past the bound while it
// is read is refused too. Each reader passes the bound of its kind of file.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes,
                                                       FileReadError* error = nullptr);

// Why a file was not read, as the end of a sentence that names the file: "it is not a regular
// file", "it is larger than 64 MB, far more than any such file holds".
std::wstring FileReadErrorText(FileReadError error, std::uint64_t maxBytes);

// False when any step fails; the old file is then unchanged, and the error (when asked for)
// says why.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                         std::error_code* error = nullptr);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::error_code* error = nullptr);

// The same for bytes that are made while the file is written: produce hands them, in order, to
// the sink it is given, so that a large file needs no buffer of its whole size.
using FileByteSink = std::function<void(std::span<const std::uint8_t>)>;
bool WriteFileAtomically(const std::filesystem::path& path, const std::function<void(const FileByteSink&)>& produce,
                         std::error_code* error = nullptr);

// The temporary files of WriteFileAtomically are named this prefix and six letters or digits.
inline constexpr std::string_view kTemporaryFilePrefix = ".padwright-";

// A write that was killed half-way leaves its temporary file behind. Removes the plain files
// in the folder (not below it) named the prefix and exactly six letters or digits, and
// nothing else; returns how many went.
int RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder, std::string_view prefix = kTemporaryFilePrefix);

// Moves a file that could not be read to the first free name of "<name>.damaged",
// "<name>.damaged-2", ... up to "-100", so that nothing written later takes its place. The new
// path, or nothing when it could not be moved.
std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& path);

}  // namespace platform
