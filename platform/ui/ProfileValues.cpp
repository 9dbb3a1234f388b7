#include "platform/ui/ProfileValues.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// wxFileConfig is not thread-safe, and each call reads the file afresh so that two windows
// never work on stale copies.
std::mutex g_profileMutex;

wxString KeyPath(const std::wstring& section, const std::wstring& name)
{
    return wxString("/") + section + "/" + name;
}

std::unique_ptr<wxFileConfig> OpenProfile()
{
    auto config = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, ProfileValues::FilePath(), wxEmptyString,
                                                 wxCONFIG_USE_LOCAL_FILE);
    // Values are stored as given: "$HOME" in a value must not turn into a folder name.
    config->SetExpandEnvVars(false);
    return config;
}

bool WriteValue(const std::wstring& section, const std::wstring& name, const auto& value)
{
    std::lock_guard lock(g_profileMutex);
    wxLogNull quiet;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(ProfileValues::FilePath()).parent_path(), ignored);
    auto config = OpenProfile();
    return config->Write(KeyPath(section, name), value) && config->Flush();
}

}  // namespace

std::wstring ProfileValues::FilePath()
{
    wxStandardPaths& paths = wxStandardPaths::Get();
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    return (paths.GetUserConfigDir() + "/PadwrightDeck.conf").ToStdWstring();
}

int ProfileValues::GetProfileInt(const std::wstring& section, const std::wstring& name, int defaultValue)
{
    std::lock_guard lock(g_profileMutex);
    wxLogNull quiet;
    long value = defaultValue;
    OpenProfile()->Read(KeyPath(section, name), &value, defaultValue);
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
    return OpenProfile()->Read(KeyPath(section, name), wxString(defaultValue)).ToStdWstring();
}

bool ProfileValues::WriteProfileString(const std::wstring& section, const std::wstring& name, const std::wstring& value)
{
    return WriteValue(section, name, wxString(value));
}

}  // namespace platform
