#include "tests/support/TestFolders.h"

#include <cstdlib>
#include <stdexcept>

namespace testsupport {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "padwright-test.XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

TempHome::TempHome()
{
    const std::map<std::string, std::filesystem::path> folders = {
        {"HOME", Path()},
        {"XDG_CONFIG_HOME", Path() / ".config"},
        {"XDG_DATA_HOME", Path() / ".local/share"},
        {"XDG_RUNTIME_DIR", Path() / "runtime"},
    };
    for (const auto& [name, folder] : folders) {
        const char* old = std::getenv(name.c_str());
        m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        std::filesystem::create_directories(folder);
        ::setenv(name.c_str(), folder.c_str(), 1);
    }
    std::filesystem::permissions(Path() / "runtime", std::filesystem::perms::owner_all);
}

TempHome::~TempHome()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

}  // namespace testsupport
