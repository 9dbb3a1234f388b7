// The user function library file "internal.func": its bytes against a layout written out by
// hand, loading it back, and a damaged file that must leave the library as it was.
#include "tests/script/BasicTestRun.h"
#include "tests/support/RefusedFiles.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

using basictest::ScriptRun;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Source "S"; function f (body at token 7, line 2, one parameter x); a list of the one token f.
const std::string kGolden =
    "\x01S"s                              // source text
    "\x01\x00\x00\x00"s                   // one function record
    "\x01" "f"s                           // name
    "\x07\x00\x00\x00"s                   // body position
    "\x02\x00\x00\x00"s                   // line
    "\x01\x00\x00\x00"s                   // parameter count
    "\x01x"s                              // parameter 1
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00"s  // parameters 2 to 10, empty
    "\xFF\x00\x00\x00"s                   // record mark
    "\x01\x00\x00\x00"s                   // token list valid
    "\x01\x00\x00\x00"s                   // one token
    "\x00\x00\x00\x00"s                   // index
    "\x01\x00\x00\x00"s                   // line
    "\xFC\xFF\xFF\xFF"s                   // type: word
    "\x00\x00\x00\x00\x00\x00\x00\x00"s   // value 0.0
    "\x01" "f"s                           // text
    "\xFF\x00\x00\x00"s                   // token mark
    "\xFF\x00\x00\x00"s;                  // end mark

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FunctionLibraryFile : public ::testing::Test {
protected:
    fs::path File() const { return m_home.Path() / "Documents/Padwright/Scripts/internal.func"; }

    void WriteFile(const std::string& bytes) const
    {
        fs::create_directories(File().parent_path());
        std::ofstream(File(), std::ios::binary) << bytes;
    }

    // The library of the golden bytes, made in memory.
    static void MakeGoldenLibrary(CBasic& basic)
    {
        basic.m_strLibrarySource = "S";
        CBasic::_RecursiveFunction f;
        f.name = "f";
        f.position = 7;
        f.line = 2;
        f.nParams = 1;
        f.paramNames[0] = "x";
        basic.m_LibraryFunctions = {{"f", f}};
        basic.m_LibraryTokenizer.m_Tokens.push_back({.type = TT_WORD, .text = "f", .index = 0, .line = 1});
        basic.m_LibraryTokenizer.m_bListValid = 1;
    }

    testsupport::TempHome m_home;
};

TEST_F(FunctionLibraryFile, SavesTheLayoutByteForByte)
{
    CBasic basic;
    EXPECT_FALSE(basic.SaveFunctionLibrary());  // no folder named yet: nothing is written
    EXPECT_FALSE(basic.LoadFunctionLibrary(L"Padwright", L"Scripts"));
    MakeGoldenLibrary(basic);
    ASSERT_TRUE(basic.SaveFunctionLibrary());
    EXPECT_EQ(ReadBytes(File()), kGolden);

    // An empty library: the empty source is the single byte 0, no records, an empty list.
    CBasic blank;
    blank.LoadFunctionLibrary(L"Padwright", L"Scripts");
    blank.m_strLibrarySource.clear();
    blank.m_LibraryFunctions.clear();
    blank.m_LibraryTokenizer.ClearTokens();
    ASSERT_TRUE(blank.SaveFunctionLibrary());
    EXPECT_EQ(ReadBytes(File()), "\x00"s "\x00\x00\x00\x00"s "\x00\x00\x00\x00\x00\x00\x00\x00"s "\xFF\x00\x00\x00"s);
}

TEST_F(FunctionLibraryFile, LoadsTheLayoutAndIgnoresTheMarks)
{
    std::string bytes = kGolden;
    // Marks of any value are accepted.
    bytes[bytes.size() - 4] = '\x07';
    WriteFile(bytes);
    CBasic basic;
    ASSERT_TRUE(basic.LoadFunctionLibrary(L"Padwright", L"Scripts"));
    EXPECT_EQ(basic.GetLibrarySource(), "S");
    ASSERT_EQ(basic.m_LibraryFunctions.size(), 1u);
    const CBasic::_RecursiveFunction& f = basic.m_LibraryFunctions.at("f");
    EXPECT_EQ(f.position, 7);
    EXPECT_EQ(f.line, 2);
    EXPECT_EQ(f.nParams, 1);
    EXPECT_EQ(f.paramNames[0], "x");
    EXPECT_EQ(f.paramNames[9], "");
    ASSERT_EQ(basic.m_LibraryTokenizer.m_Tokens.size(), 1u);
    EXPECT_EQ(basic.m_LibraryTokenizer.m_Tokens[0].text, "f");
    EXPECT_EQ(basic.m_LibraryTokenizer.m_bListValid, 1);
}

TEST_F(FunctionLibraryFile, ADamagedFileLeavesTheLibraryAsItWas)
{
    CBasic basic;
    basic.MakeFunctionLibrary("previous");
    basic.m_LibraryFunctions["g"] = CBasic::_RecursiveFunction{"g", 1, 1, 0, {}};
    const std::string cuts[] = {
        kGolden.substr(0, kGolden.size() - 3),   // the end mark cut short
        kGolden.substr(0, 20),                   // inside a record
        "\x01S\xFF\xFF\xFF\x7F"s,                // a count that the bytes cannot hold
        std::string(),                           // empty
    };
    for (const std::string& bytes : cuts) {
        WriteFile(bytes);
        EXPECT_FALSE(basic.LoadFunctionLibrary(L"Padwright", L"Scripts")) << bytes.size();
        EXPECT_EQ(basic.GetLibrarySource(), "previous");
        EXPECT_EQ(basic.m_LibraryFunctions.size(), 1u);
        EXPECT_EQ(basic.m_LibraryFunctions.count("g"), 1u);
    }
}

// A library file that is a pipe, a device or far larger than any library is not read: the
// start neither waits on it nor fills the memory.
TEST_F(FunctionLibraryFile, AFileNoReaderTakesLeavesTheLibraryAsItWas)
{
    CBasic basic;
    basic.MakeFunctionLibrary("previous");
    fs::create_directories(File().parent_path());
    std::optional<testsupport::NamedPipe> pipe;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a named pipe", [&] { pipe.emplace(File()); }},
        {"a link to an endless device", [&] { fs::create_symlink(testsupport::kEndlessDevice, File()); }},
        {"a sparse file larger than any library", [&] { testsupport::MakeSparseFile(File(), (64ull << 20) + 1); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        fs::remove(File());
        make();
        ASSERT_TRUE(fs::exists(fs::symlink_status(File())));
        EXPECT_FALSE(basic.LoadFunctionLibrary(L"Padwright", L"Scripts"));
        EXPECT_EQ(basic.GetLibrarySource(), "previous");
    }
    EXPECT_FALSE(pipe->ReaderWasReleased()) << "the pipe was opened";
}

TEST_F(FunctionLibraryFile, ASavedLibraryServesTheNextStart)
{
    const std::string source = "end\nfunction twice(x)\nreturn x * 2";
    {
        ScriptRun editor;
        editor.m_basic.LoadFunctionLibrary(L"Padwright", L"Scripts");
        editor.Start(source);
        editor.m_basic.MakeFunctionLibrary(source);
        editor.m_basic.m_LibraryTokenizer.CopyTokenList(&editor.m_basic.m_Tokenizer);
        ASSERT_TRUE(editor.m_basic.SaveFunctionLibrary());
    }
    ScriptRun run;
    ASSERT_TRUE(run.m_basic.LoadFunctionLibrary(L"Padwright", L"Scripts"));
    EXPECT_EQ(run.m_basic.GetLibrarySource(), source);
    run.Start("r = twice(21)");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("r"), "<int>42");
    // Only the library file itself is in the folder: the rewrite left no temporary behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(File().parent_path()), fs::directory_iterator()), 1);
}

}  // namespace
