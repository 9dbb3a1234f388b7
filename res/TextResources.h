// Text resources built into the program, found by type and id as the program looks them up:
// the script editor's syntax settings (type "EDITOR_XML_SETTINGS", id 156), 8-bit text with
// CR LF line ends.
#pragma once

#include <optional>
#include <string_view>

inline constexpr std::string_view EDITOR_XML_SETTINGS = "EDITOR_XML_SETTINGS";
inline constexpr int IDR_EDITOR_XML_SETTINGS = 156;

// The resource's bytes; nothing when the program has no such resource.
std::optional<std::string_view> FindTextResource(std::string_view type, int id);
