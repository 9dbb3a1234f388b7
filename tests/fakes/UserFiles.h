// A temporary home for one test with the program's per-user folders in it, and whole-file
// reads and writes there.
#pragma once

#include "platform/files/FileIo.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

class UserFiles {
protected:
    // <Documents>/Padwright/<sub>; Documents is ~/Documents in a home without XDG user folders.
    std::filesystem::path DataFolder(const char* sub) const { return home.Path() / "Documents" / "Padwright" / sub; }
    std::filesystem::path SettingsFile() const { return DataFolder("Settings") / "settings.ini"; }

    // Makes the folders first.
    void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
    }
    // Empty when the file cannot be read.
    std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
    {
        return platform::ReadWholeFile(path, testsupport::kTestFileBytes).value_or(std::vector<std::uint8_t> {});
    }

    testsupport::TempHome home;
};
