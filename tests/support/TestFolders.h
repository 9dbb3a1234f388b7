// A fresh temporary folder for one test, removed afterwards; optionally made the HOME and
// XDG folders of the process for the test's lifetime.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace testsupport {

// The bound of the reads with which tests and benchmarks check what the program wrote.
constexpr std::uint64_t kTestFileBytes = 1ull << 30;

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR at a temporary folder and
// puts the old values back when it goes.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& Path() const { return m_folder.Path(); }

private:
    TempFolder m_folder;
    std::map<std::string, std::optional<std::string>> m_saved;
};

}  // namespace testsupport
