#include "platform/files/UserDiffData.h"

#include "platform/files/FileIo.h"
#include "platform/files/TextEncoding.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::wstring_view kSeparators = L"/\\";
// The folder list of the desktop is a dozen lines.
constexpr std::uint64_t kMaxUserDirsFileBytes = 1 << 20;

std::wstring ToWide(const std::string& narrow) { return platform::NarrowToWide(narrow); }

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

// One line of user-dirs.dirs, read the way xdg-user-dirs itself reads it:
//   XDG_DOCUMENTS_DIR="$HOME/Documents"   or   XDG_DOCUMENTS_DIR="/absolute/path"
// Anything else on the line makes it no entry.
std::optional<std::string> ParseDocumentsLine(std::string_view line, const std::string& home)
{
    auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
    };
    auto take = [&line](std::string_view word) {
        if (!line.starts_with(word))
            return false;
        line.remove_prefix(word.size());
        return true;
    };

    skipBlanks();
    if (!take("XDG_DOCUMENTS_DIR"))
        return std::nullopt;
    skipBlanks();
    if (!take("="))
        return std::nullopt;
    skipBlanks();
    if (!take("\""))
        return std::nullopt;

    std::string value;
    if (take("$HOME")) {
        if (!line.starts_with('/') && !line.starts_with('"'))
            return std::nullopt;
        value = home;
    } else if (!line.starts_with('/')) {
        return std::nullopt;
    }
    while (!line.empty() && line.front() != '"') {
        if (line.front() == '\\' && line.size() > 1)
            line.remove_prefix(1);
        value += line.front();
        line.remove_prefix(1);
    }
    while (value.size() > 1 && value.back() == '/')
        value.pop_back();
    return value;
}

// The Documents folder without looking at any cache; "/" when there is no home folder at all.
std::string LookUpDocumentsFolder()
{
    const std::string home = HomeFolder();
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const fs::path config = (configHome && configHome[0] == '/') ? fs::path(configHome) : fs::path(home) / ".config";

    std::optional<std::string> documents;
    const auto bytes = platform::ReadWholeFile(config / "user-dirs.dirs", kMaxUserDirsFileBytes);
    std::istringstream dirs(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
    for (std::string line; std::getline(dirs, line);) {
        // The file is sourced by a shell, so the last assignment wins.
        if (auto value = ParseDocumentsLine(line, home))
            documents = std::move(value);
    }
    if (documents && !documents->empty())
        return *documents;
    if (!home.empty())
        return (fs::path(home) / "Documents").string();
    return "/";
}

bool IsSeparator(wchar_t c) { return kSeparators.find(c) != std::wstring_view::npos; }

}  // namespace

CUserDiffData::CUserDiffData(std::wstring appFolder, std::wstring subFolder)
    : m_strAppFolder(std::move(appFolder)), m_strSubFolder(std::move(subFolder))
{
    CreateDataFolder();
}

std::wstring CUserDiffData::GetDocumentsPath()
{
    if (!m_strDocumentsPath.empty())
        return m_strDocumentsPath;
    const std::string documents = LookUpDocumentsFolder();
    // Made when missing, as a fresh account may not have it yet; when that fails the path is
    // still the right one to report, and the folder creation below fails in its own turn.
    std::error_code ignored;
    fs::create_directories(documents, ignored);
    m_strDocumentsPath = ToWide(documents);
    return m_strDocumentsPath;
}

std::wstring CUserDiffData::GetBaseFolder()
{
    std::wstring documents = GetDocumentsPath();
    if (!documents.empty() && IsSeparator(documents.back()))
        documents.pop_back();
    return documents;
}

std::wstring CUserDiffData::GetDataFolder()
{
    std::wstring folder = GetBaseFolder() + L"/" + m_strAppFolder;
    if (!m_strSubFolder.empty())
        folder += L"/" + m_strSubFolder;
    return folder;
}

std::wstring CUserDiffData::CreateDataFolder()
{
    const std::wstring appFolder = GetBaseFolder() + L"/" + m_strAppFolder;
    const std::wstring fullPath = appFolder + L"/" + m_strSubFolder;
    if (FileExists(fullPath))
        return fullPath;
    // Only these two levels are made; a failure shows later, when a file in them is opened.
    ::mkdir(platform::WideToNarrow(appFolder).c_str(), 0777);
    ::mkdir(platform::WideToNarrow(fullPath).c_str(), 0777);
    return fullPath;
}

std::wstring CUserDiffData::GetDataPath(const std::wstring& name)
{
    return GetDataFolder() + L"/" + GetFileNamePart(name);
}

std::wstring CUserDiffData::GetProgramSubFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    const std::wstring folder = error ? std::wstring() : ToWide(program.parent_path().string());
    return RemoveTrailingBackslash(folder) + L"/" + m_strSubFolder;
}

std::wstring CUserDiffData::GetProgramSubPath(const std::wstring& name)
{
    return GetProgramSubFolder() + L"/" + GetFileNamePart(name);
}

std::wstring CUserDiffData::FindFile(const std::wstring& name)
{
    const std::wstring fileName = GetFileNamePart(name);
    // Without a file name the paths below would name the folders themselves.
    if (fileName.empty())
        return {};
    if (const std::wstring path = GetDataFolder() + L"/" + fileName; FileExists(path))
        return path;
    if (const std::wstring path = GetProgramSubFolder() + L"/" + fileName; FileExists(path))
        return path;
    return {};
}

bool FileExists(const std::wstring& path)
{
    if (path.empty())
        return false;
    struct stat status{};
    return ::stat(platform::WideToNarrow(path).c_str(), &status) == 0;
}

std::wstring GetFileNamePart(const std::wstring& path)
{
    const std::size_t last = path.find_last_of(kSeparators);
    std::wstring name = last == std::wstring::npos ? path : path.substr(last + 1);
    if (name == L"." || name == L"..")
        return {};
    return name;
}

std::wstring GetFolderPart(const std::wstring& path)
{
    const std::size_t last = path.find_last_of(kSeparators);
    if (last == std::wstring::npos)
        return path;
    if (last == 0 && path[0] == L'/')
        return L"/";
    return RemoveTrailingBackslash(path.substr(0, last));
}

std::wstring RemoveTrailingBackslash(const std::wstring& path)
{
    if (path.empty() || !IsSeparator(path.back()))
        return path;
    return path.substr(0, path.size() - 1);
}
