// The text form of "*.script" files as the script editor opens and saves them. A file that
// starts with the UTF-16LE byte-order mark is UTF-16; any other file is UTF-8 (after a UTF-8
// mark, when it has one), or Windows-1252 when its bytes are not valid UTF-8 (scripts written
// on older systems). Lines end in CR LF on disk and in LF inside the editor. A save goes
// through a temporary file renamed over the old one, so a failed save leaves the old file whole.
//
// A mark is no part of the text, but it is written back as it was read; and a text that itself
// begins with U+FEFF is written after a mark, so that the character is not read as one.
#pragma once

#include "platform/files/FileIo.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// How a script file is written: the form its text was last loaded from.
enum class ScriptFileEncoding {
    Narrow,      // UTF-8 (what every other load gives, and the form before any load)
    Utf16,       // the byte-order mark 0xFF 0xFE, then UTF-16LE
    Utf8Marked,  // the UTF-8 mark 0xEF 0xBB 0xBF, then UTF-8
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
// kMaxScriptFileBytes, and the error (when asked for) says why.
std::optional<ScriptFileText> ReadScriptFile(const std::wstring& path, platform::FileReadError* error = nullptr);

// Writes the text through a temporary file renamed over the old one; false when any step
// failed, and the old file is then unchanged; the error (when asked for) says why.
bool WriteScriptFile(const std::wstring& path, std::wstring_view text, ScriptFileEncoding encoding,
                     std::error_code* error = nullptr);
