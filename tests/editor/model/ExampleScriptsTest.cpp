// Every example script shipped with the program opens, compiles and runs to its end without a
// warning, with the seven host functions of the editor answering as they do in a test run.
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


void RecordHostCall(std::string name, _Variable* result, _Variable*, _Variable*, _Variable*, _Variable*, CBasic* basic)
{
    if (result) {
        *result = _Variable{};
        result->type = VAR_INT;
    }
    if (name == "CallMacroBlock")
        basic->m_bStop = true;
}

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
        for (const auto& [name, count] : std::initializer_list<std::pair<const char*, int>>{
                 {"SendKeyStroke", 1}, {"SendText", 1}, {"CallMacroBlock", 1}, {"DisplayText", 1},
                 {"SendMIDI", 4}, {"SetSliderPos", 2}, {"SetSliderPosDL", 3}})
            basic.AddFunction(name, count, &RecordHostCall);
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
