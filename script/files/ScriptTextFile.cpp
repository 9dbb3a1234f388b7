#include "script/files/ScriptTextFile.h"

#include "platform/files/FileIo.h"
#include "platform/files/TextEncoding.h"
#include "platform/files/UserDiffData.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

constexpr char kInvalidFilename[] = "Invalid Filename: ";
constexpr char kPathInaccessible[] = "The Path for writing is inaccessible or invalid: ";

constexpr std::size_t kMaxNameLength = 255;
constexpr std::wstring_view kRefusedCharacters = L"\"*/:<>?\\|";

wchar_t ToUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool SameNoCase(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return ToUpper(x) == ToUpper(y); });
}

// Device names of the Windows file system, which old scripts may not use as file names; the
// base name is the text before the first dot.
int CheckReservedName(std::wstring_view base)
{
    switch (base.size()) {
    case 3:
        for (const std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL"}) {
            if (SameNoCase(base, device))
                return -1;
        }
        return 0;
    case 4:
        // COM1 and also COMA; only COM0 and LPT0 are free.
        if ((SameNoCase(base.substr(0, 3), L"COM") || SameNoCase(base.substr(0, 3), L"LPT")) && base[3] != L'0')
            return 48 - static_cast<int>(base[3]);
        return 0;
    case 6:
        return SameNoCase(base, L"CLOCK$") ? -1 : 0;
    default:
        return 0;
    }
}

std::string ToNarrow(const std::wstring& wide) { return platform::WideToNarrow(wide); }

}  // namespace

int ValidateFileName(std::wstring_view name)
{
    if (name.empty())
        return -1;
    std::size_t firstDot = std::wstring_view::npos;
    bool hasNonDot = false;
    const std::size_t scanned = std::min(name.size(), kMaxNameLength + 1);
    for (std::size_t i = 0; i < scanned; ++i) {
        const wchar_t c = name[i];
        if (c == L'.') {
            if (firstDot == std::wstring_view::npos)
                firstDot = i;
            continue;
        }
        hasNonDot = true;
        if (c < 32 || kRefusedCharacters.find(c) != std::wstring_view::npos)
            return static_cast<int>(c);
    }
    if (name.size() > kMaxNameLength)
        return -1;
    if (!hasNonDot)
        return '.';
    if (name[0] == L'.')
        return 0;
    return CheckReservedName(name.substr(0, firstDot == std::wstring_view::npos ? name.size() : firstDot));
}

ScriptFileTarget ResolveScriptFile(const std::string& name, bool write, const std::wstring& app,
                                   const std::wstring& sub)
{
    ScriptFileTarget target;
    std::wstring path = platform::NarrowToWide(name);
    std::replace(path.begin(), path.end(), L'\\', L'/');

    const std::size_t last = path.rfind(L'/');
    if (last != std::wstring::npos) {
        const std::wstring folder = path.substr(0, last);
        const std::wstring file = path.substr(last + 1);
        if (ValidateFileName(file) != 0) {
            target.error = kInvalidFilename + ToNarrow(file);
            return target;
        }
        if (write && !folder.empty()) {
            std::error_code error;
            if (!std::filesystem::is_directory(ToNarrow(folder), error)) {
                target.error = kPathInaccessible + ToNarrow(folder);
                return target;
            }
        }
        target.path = path;
        target.folder = folder;
        return target;
    }

    if (ValidateFileName(path) != 0) {
        target.error = kInvalidFilename + name;
        return target;
    }
    CUserDiffData folders(app, sub);
    target.path = folders.GetDataPath(path);
    target.folder = folders.GetDataFolder();
    return target;
}

std::string_view ScriptTextFileBytes(std::string_view text) { return text.substr(0, text.find('\0')); }

std::optional<std::string> DecodeScriptTextFile(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty())
        return std::nullopt;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        std::vector<std::uint8_t> units(bytes.begin() + 2, bytes.end());
        // An odd last byte pairs with the zero that ends the buffer.
        if (units.size() % 2 != 0)
            units.push_back(0);
        std::size_t count = units.size() / 2;
        for (std::size_t i = 0; i < count; ++i) {
            if (units[2 * i] == 0 && units[2 * i + 1] == 0) {
                count = i;
                break;
            }
        }
        return platform::WideToNarrow(platform::Utf16LeBytesToWide(units.data(), count));
    }
    const std::string_view text =
        ScriptTextFileBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (platform::IsValidUtf8(text))
        return std::string(text);
    return platform::WideToNarrow(platform::Cp1252ToWide(text));
}

bool WriteScriptTextFile(const std::wstring& path, std::string_view text)
{
    const std::string file = ToNarrow(path);
    // The rename below would replace a file the user made read-only.
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0)
        return false;
    return platform::WriteFileAtomically(file, ScriptTextFileBytes(text));
}

std::optional<std::string> ReadScriptTextFile(const std::wstring& path, std::string* refusal)
{
    platform::FileReadError error = platform::FileReadError::Unreadable;
    const auto bytes = platform::ReadWholeFile(ToNarrow(path), kMaxScriptDataFileBytes, &error);
    if (!bytes) {
        if (refusal && platform::IsRefusedFile(error))
            *refusal = platform::WideToNarrow(platform::FileReadErrorText(error, kMaxScriptDataFileBytes));
        return std::nullopt;
    }
    return DecodeScriptTextFile(*bytes);
}
