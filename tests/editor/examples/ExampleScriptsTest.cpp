// Every example script shipped with the program opens, compiles and runs to its end without a
// warning in a test run of the script editor.
#include "editor/host/ScriptEditorHost.h"
#include "editor/model/ScriptFile.h"

#include "platform/files/TextEncoding.h"
#include "tests/fakes/RecordingConsole.h"
#include "tests/support/TestFolders.h"
#include "script/interpreter/Basic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;


std::vector<fs::path> ExampleScripts()
{
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(PADWRIGHT_EXAMPLE_SCRIPTS_DIR)) {
        if (entry.path().extension() == ".script")
            scripts.push_back(entry.path());
    }
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

TEST(ExampleScripts, EachRunsToItsEndWithoutWarnings)
{
    testsupport::TempHome home;
    const std::vector<fs::path> scripts = ExampleScripts();
    ASSERT_GE(scripts.size(), 5u);
    for (const fs::path& path : scripts) {
        const auto file = ReadScriptFile(platform::NarrowToWide(path.string()));
        ASSERT_TRUE(file.has_value()) << path;
        EXPECT_EQ(file->encoding, ScriptFileEncoding::Narrow) << path;

        RecordingConsole console;
        CBasic basic;
        basic.m_pOutputWnd = &console;
        basic.SetFileFolder(L"Padwright", L"Files");
        RegisterScriptEditorHostFunctions(basic);
        basic.m_nMIDIValue = 100;
        basic.m_nMIDINote = 36;

        std::string text = platform::WideToNarrow(file->text);
        basic.Run(text, {}, nullptr, false, false);
        std::string output;
        for (const std::string& line : console.PlainLines())
            output += line + "\n";
        EXPECT_EQ(basic.m_LastError.kind, BASIC_ERR_NONE) << path << "\n" << output;
        EXPECT_EQ(basic.m_nWarnings, 0) << path << "\n" << output;
    }
}

}  // namespace
