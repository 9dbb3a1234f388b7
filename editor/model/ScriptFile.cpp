#include "editor/model/ScriptFile.h"

#include "platform/files/FileIo.h"
#include "platform/files/TextEncoding.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kUtf16Mark[] = {0xFF, 0xFE};
constexpr std::uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
constexpr wchar_t kByteOrderMark = 0xFEFF;

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mark)
{
    return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

// CR LF (and the CR CR LF of a file saved twice by a careless writer) to LF; a CR that ends no
// line stays as it is.
std::wstring ToControlLineEnds(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r') {
            std::size_t end = i;
            while (end < text.size() && text[end] == L'\r')
                ++end;
            if (end < text.size() && text[end] == L'\n') {
                i = end - 1;  // the LF itself is copied next
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::wstring ToFileLineEnds(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        if (text[i] == L'\n')
            out += L'\r';
        out += text[i];
    }
    return out;
}

}  // namespace

ScriptFileText DecodeScriptFile(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return {};
    if (StartsWith(bytes, kUtf16Mark)) {
        // An odd last byte is half a character: it cannot be read as anything.
        const auto units = bytes.subspan(2);
        return {ToControlLineEnds(platform::Utf16LeBytesToWide(units.data(), units.size() / 2)),
                ScriptFileEncoding::Utf16};
    }
    // A UTF-8 mark from another editor is no part of the script.
    const bool marked = StartsWith(bytes, kUtf8Mark);
    if (marked)
        bytes = bytes.subspan(3);
    const std::string_view narrow(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return {ToControlLineEnds(platform::NarrowToWide(narrow)),
            marked ? ScriptFileEncoding::Utf8Marked : ScriptFileEncoding::Narrow};
}

std::vector<std::uint8_t> EncodeScriptFile(std::wstring_view text, ScriptFileEncoding encoding)
{
    if (text.empty())
        return {};
    const std::wstring fileText = ToFileLineEnds(text);
    if (encoding == ScriptFileEncoding::Utf16) {
        std::vector<std::uint8_t> bytes(std::begin(kUtf16Mark), std::end(kUtf16Mark));
        const std::vector<std::uint8_t> units = platform::WideToUtf16LeBytes(fileText);
        bytes.insert(bytes.end(), units.begin(), units.end());
        return bytes;
    }
    std::vector<std::uint8_t> bytes;
    // Unmarked, a leading U+FEFF would be read back as a mark and lost.
    if (encoding == ScriptFileEncoding::Utf8Marked || fileText.front() == kByteOrderMark)
        bytes.assign(std::begin(kUtf8Mark), std::end(kUtf8Mark));
    const std::string narrow = platform::WideToNarrow(fileText);
    bytes.insert(bytes.end(), narrow.begin(), narrow.end());
    return bytes;
}

std::optional<ScriptFileText> ReadScriptFile(const std::wstring& path, platform::FileReadError* error)
{
    if (path.empty()) {
        if (error)
            *error = platform::FileReadError::Missing;
        return std::nullopt;
    }
    const auto bytes = platform::ReadWholeFile(platform::WideToNarrow(path), kMaxScriptFileBytes, error);
    if (!bytes)
        return std::nullopt;
    return DecodeScriptFile(*bytes);
}

bool WriteScriptFile(const std::wstring& path, std::wstring_view text, ScriptFileEncoding encoding,
                     std::error_code* error)
{
    if (path.empty()) {
        if (error)
            *error = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    return platform::WriteFileAtomically(platform::WideToNarrow(path), EncodeScriptFile(text, encoding), error);
}
