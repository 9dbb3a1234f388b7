// The plain text files scripts keep their data in (SaveString, LoadString, SaveVarTable,
// LoadVarTable): the file-name check, where a name leads, and the text form on disk.
//
// Names keep the Windows rules the scripts were written for: "\" and "/" both separate
// folders; the file part may not hold control characters or " * / : < > ? \ |, may not be a
// device name such as CON or LPT1, and has at most 255 characters. A bare name lands in the
// per-user data folder; a name with a folder part is used as it is.
//
// On disk the text is UTF-8 (the narrow text as it is). Reading takes UTF-16LE with a
// byte-order mark, else UTF-8 when the bytes are valid UTF-8, else Windows-1252.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// 0 when the file name is acceptable, else non-zero: the code of a refused character, 46 for a
// name made only of dots, another value for an empty name, a name of 256 characters or more,
// and a device name.
int ValidateFileName(std::wstring_view name);

// Where a script's file name leads, or why it is refused.
struct ScriptFileTarget {
    std::wstring path;    // the file to open; empty when refused
    std::wstring folder;  // the folder part of the path
    std::string error;    // the script error text when refused
};

// Resolves a script's file name. A bare name is placed in <Documents>/<app>/<sub>, which is
// created; a name with a folder part keeps it, and when writing, that folder must exist.
ScriptFileTarget ResolveScriptFile(const std::string& name, bool write, const std::wstring& app,
                                   const std::wstring& sub);

// The bytes of a data file holding the text: the text up to its first zero byte.
std::string_view ScriptTextFileBytes(std::string_view text);

// The text of a data file's bytes, ending at its first zero character; nothing for an empty
// file, which counts as a failed read.
std::optional<std::string> DecodeScriptTextFile(const std::vector<std::uint8_t>& bytes);

// Writes the text through a temporary file renamed over the old one; false when the file could
// not be written (an existing file that is not writable is left alone).
bool WriteScriptTextFile(const std::wstring& path, std::string_view text);

// A data file holds what one script saved: a text or a table of its variables. Every string of
// the run is copied several times on its way in, so a file is taken up to this size, far beyond
// what scripts keep.
constexpr std::uint64_t kMaxScriptDataFileBytes = 256ull << 20;

// The whole file's text; nothing when it cannot be read, is empty, is not a regular file or is
// larger than kMaxScriptDataFileBytes. Why a file was refused for its kind or its size (when
// asked for), as the end of a sentence that names it; otherwise it is left empty.
std::optional<std::string> ReadScriptTextFile(const std::wstring& path, std::string* refusal = nullptr);
