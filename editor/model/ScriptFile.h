// The text form of "*.script" files as the script editor opens and saves them. A file that
// starts with the UTF-16LE byte-order mark is UTF-16; any other file is UTF-8, or Windows-1252
// when its bytes are not valid UTF-8 (scripts written on older systems). Lines end in CR LF on
// disk and in LF inside the editor. A save goes through a temporary file renamed over the old
// one, so a failed save leaves the old file whole.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// How a script file is written: the form its text was last loaded from.
enum class ScriptFileEncoding {
    Narrow,  // UTF-8 (what every other load gives, and the form before any load)
    Utf16,   // the byte-order mark 0xFF 0xFE, then UTF-16LE
};

struct ScriptFileText {
    std::wstring text;  // lines end in LF
    // The form the bytes were in; nothing for an empty file, which says nothing about it.
    std::optional<ScriptFileEncoding> encoding;
};

// The text of a file's bytes. Any run of CRs before an LF counts as one line end, so a file
// that an older program saved with CR CR LF comes back with single line ends.
ScriptFileText DecodeScriptFile(std::span<const std::uint8_t> bytes);

// The bytes of a text: every LF becomes CR LF (a CR already standing before it is not doubled);
// an empty text gives no bytes, without a byte-order mark.
std::vector<std::uint8_t> EncodeScriptFile(std::wstring_view text, ScriptFileEncoding encoding);

// Scripts are a few thousand lines at most; this is room for some hundred thousand, in UTF-16.
constexpr std::uint64_t kMaxScriptFileBytes = 16ull << 20;

// Reads a whole file; nothing when it cannot be read, is not a regular file or is larger than
// kMaxScriptFileBytes.
std::optional<ScriptFileText> ReadScriptFile(const std::wstring& path);

// Writes the text through a temporary file renamed over the old one; false when any step
// failed, and the old file is then unchanged; the error (when asked for) says why.
bool WriteScriptFile(const std::wstring& path, std::wstring_view text, ScriptFileEncoding encoding,
                     std::error_code* error = nullptr);
