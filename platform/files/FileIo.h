// Whole-file reads and safe rewrites. A file the program rewrites goes to a temporary file in
// the same folder first and is renamed over the old one, so a crash or a full disk never
// leaves a half-written file where the user's data was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

// False when any step fails; the old file is then unchanged, and the error (when asked for)
// says why.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                         std::error_code* error = nullptr);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::error_code* error = nullptr);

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
