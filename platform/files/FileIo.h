// Whole-file reads and safe rewrites. A file the program rewrites goes to a temporary file in
// the same folder first and is renamed over the old one, so a crash or a full disk never
// leaves a half-written file where the user's data was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

// False when any step fails; the old file is then unchanged.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace platform
