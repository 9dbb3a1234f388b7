#include "platform/ui/ProfileValues.h"

#include "platform/files/FileIo.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {

namespace {

// wxFileConfig is not thread-safe, and each call reads the file afresh so that two windows
// never work on stale copies.
std::mutex g_profileMutex;

wxString KeyPath(const std::wstring& section, const std::wstring& name)
{
    return wxString("/") + section + "/" + name;
}

// The profile holds a few dozen settings; the longest, the SysEx text, is a line.
constexpr std::uint64_t kMaxProfileFileBytes = 16ull << 20;

std::filesystem::path ProfileFile()
{
    return std::filesystem::path(ProfileValues::FilePath());
}

// The file's values in memory, or nothing when the file is there but cannot be read. The
// object is made from the bytes, not from the file: it has no file of its own and never
// writes one (wx's own save deletes the old file before it renames the new one into place).
std::unique_ptr<wxFileConfig> OpenProfile()
{
    FileReadError error = FileReadError::Unreadable;
    auto bytes = ReadWholeFile(ProfileFile(), kMaxProfileFileBytes, &error);
    if (!bytes && error == FileReadError::Missing)
        bytes.emplace();
    if (!bytes)
        return nullptr;
    wxMemoryInputStream stream(bytes->data(), bytes->size());
    auto config = std::make_unique<wxFileConfig>(stream);
    // Values are stored as given: "$HOME" in a value must not turn into a folder name.
    config->SetExpandEnvVars(false);
    return config;
}

// The whole profile with the value changed, through the program's own safe writer. A file that
// cannot be read is not written over: its other values would be lost.
bool WriteValue(const std::wstring& section, const std::wstring& name, const auto& value)
{
    std::lock_guard lock(g_profileMutex);
    wxLogNull quiet;
    std::error_code ignored;
    std::filesystem::create_directories(ProfileFile().parent_path(), ignored);
    auto config = OpenProfile();
    if (!config || !config->Write(KeyPath(section, name), value))
        return false;
    wxMemoryOutputStream stream;
    if (!config->Save(stream))
        return false;
    std::vector<std::uint8_t> bytes(stream.GetSize());
    stream.CopyTo(bytes.data(), bytes.size());
    return WriteFileAtomically(ProfileFile(), bytes);
}

}  // namespace

std::wstring ProfileValues::FilePath()
{
    wxStandardPaths& paths = wxStandardPaths::Get();
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    return (paths.GetUserConfigDir() + "/PadwrightDeck.conf").ToStdWstring();
}

void ProfileValues::RemoveLeftoverTemporaryFiles()
{
    std::lock_guard lock(g_profileMutex);
    const std::filesystem::path file = ProfileFile();
    platform::RemoveLeftoverTemporaryFiles(file.parent_path());
    // Those of wx's own saves in earlier versions: the file's name and six letters or digits.
    platform::RemoveLeftoverTemporaryFiles(file.parent_path(), file.filename().string());
}

int ProfileValues::GetProfileInt(const std::wstring& section, const std::wstring& name, int defaultValue)
{
    std::lock_guard lock(g_profileMutex);
    wxLogNull quiet;
    long value = defaultValue;
    if (auto config = OpenProfile())
        config->Read(KeyPath(section, name), &value, defaultValue);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

bool ProfileValues::WriteProfileInt(const std::wstring& section, const std::wstring& name, int value)
{
    return WriteValue(section, name, static_cast<long>(value));
}

std::wstring ProfileValues::GetProfileString(const std::wstring& section, const std::wstring& name, const std::wstring& defaultValue)
{
    std::lock_guard lock(g_profileMutex);
    wxLogNull quiet;
    auto config = OpenProfile();
    return config ? config->Read(KeyPath(section, name), wxString(defaultValue)).ToStdWstring() : defaultValue;
}

bool ProfileValues::WriteProfileString(const std::wstring& section, const std::wstring& name, const std::wstring& value)
{
    return WriteValue(section, name, wxString(value));
}

}  // namespace platform
