// Text encodings of this platform. Narrow text is UTF-8 (this platform's "system code page");
// wide text is std::wstring holding one code point per element. Files that store wide text
// use UTF-16LE, and narrow bytes from old files that are not valid UTF-8 are Windows-1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

bool IsValidUtf8(std::string_view bytes);

// Narrow bytes to wide text: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
std::wstring NarrowToWide(std::string_view narrow);

// Wide text to narrow UTF-8. A lone surrogate becomes U+FFFD.
std::string WideToNarrow(std::wstring_view wide);

std::wstring Cp1252ToWide(std::string_view bytes);

// UTF-16 code units to wide text: pairs are joined, a lone surrogate is kept as it is so
// that writing the text back gives the same units.
std::wstring Utf16ToWide(const std::u16string& units);
std::u16string WideToUtf16(std::wstring_view wide);

// Little-endian byte forms of UTF-16, as files store them.
std::wstring Utf16LeBytesToWide(const std::uint8_t* bytes, std::size_t unitCount);
std::vector<std::uint8_t> WideToUtf16LeBytes(std::wstring_view wide);
// Writes the Utf16Length(wide) units of the text at out.
void PutUtf16Le(std::wstring_view wide, std::uint8_t* out);

// Number of UTF-16 code units the text takes.
std::size_t Utf16Length(std::wstring_view wide);

}  // namespace platform
