// Script data files: the file-name check, where names lead, the text forms on disk, and the
// SaveString and LoadString built-ins over them, all in a temporary home folder.
#include "script/files/ScriptTextFile.h"
#include "platform/files/TextEncoding.h"
#include "tests/script/BasicTestRun.h"
#include "tests/support/RefusedFiles.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using basictest::ScriptRun;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A script string literal of the text: backslashes are escapes there.
std::string Literal(const std::string& text)
{
    std::string literal = "'";
    for (const char c : text)
        literal += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return literal + "'";
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A script run whose bare file names land in <home>/Documents/Padwright/Files.
class ScriptTextFiles : public ::testing::Test {
protected:
    void SetUp() override { m_run.m_basic.SetFileFolder(L"Padwright", L"Files"); }

    fs::path FilesFolder() const { return m_home.Path() / "Documents" / "Padwright" / "Files"; }

    testsupport::TempHome m_home;
    ScriptRun m_run;
};

TEST(ScriptTextFile, ValidateFileName)
{
    struct Case {
        std::wstring name;
        bool accepted;
    };
    const Case cases[] = {
        {L"con.txt", false},    {L"nul", false},       {L"Com1.log", false},  {L"LPT9", false},
        {L"comx", false},       {L"CLOCK$.dat", false}, {L"aux", false},      {L"...", false},
        {L"", false},           {L"a*b", false},       {L"a|b", false},       {L"a:b", false},
        {L"a\x01", false},      {L"a\"b", false},      {L"a?", false},        {L"a<b>", false},
        {L"COM0.txt", true},    {L"CONSOLE.txt", true}, {L".hidden", true},   {L"a.b.c", true},
        {L"con", false},        {L".con", true},       {L"clock$", false},    {L"clock", true},
        {L"caf\u00E9 \u20AC.txt", true},
        {std::wstring(255, L'n'), true},
        {std::wstring(256, L'n'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateFileName(c.name) == 0, c.accepted) << platform::WideToNarrow(c.name);
}

TEST(ScriptTextFile, DecodesTheTextForms)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"\xFF\xFEh\x00\xE9\x00"s, "h\xC3\xA9"},                  // UTF-16LE with its mark
        {"\xFF\xFE" "a\x00\x00\x00" "b\x00"s, "a"},               // ends at the first zero character
        {"caf\xC3\xA9", "caf\xC3\xA9"},                          // UTF-8 as it is
        {"\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},                      // a UTF-8 mark stays part of the text
        {"\xFF\xFE\xFF\xFEx\x00"s, "\xEF\xBB\xBFx"},                // U+FEFF after a UTF-16 mark is kept
        {"caf\xE9", "caf\xC3\xA9"},                              // else Windows-1252
        {"a\x00" "b"s, "a"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(DecodeScriptTextFile(bytes), c.text) << c.text;
    }
    EXPECT_EQ(DecodeScriptTextFile({}), std::nullopt);
}

TEST_F(ScriptTextFiles, SaveAndLoadInTheFilesFolder)
{
    m_run.Start("w = SaveString('caf\xC3\xA9 1', 'data.txt')\nr = LoadString('data.txt')\n"
                "e = SaveString('', 'empty.txt')\nl = LoadString('empty.txt')\nm = LoadString('missing.txt')");
    ASSERT_EQ(m_run.Kind(), BASIC_ERR_NONE) << m_run.PlainMessage();
    EXPECT_EQ(m_run.Typed("w"), "<int>1");
    EXPECT_EQ(m_run.Typed("r"), "<string>'caf\xC3\xA9 1'");
    EXPECT_EQ(ReadBytes(FilesFolder() / "data.txt"), "caf\xC3\xA9 1");
    // An empty text makes an empty file, which reads back as a failed read: the empty string.
    EXPECT_EQ(m_run.Typed("e"), "<int>1");
    EXPECT_TRUE(fs::exists(FilesFolder() / "empty.txt"));
    EXPECT_EQ(fs::file_size(FilesFolder() / "empty.txt"), 0u);
    EXPECT_EQ(m_run.Typed("l"), "<string>''");
    EXPECT_EQ(m_run.Typed("m"), "<string>''");
    EXPECT_TRUE(m_run.m_basic.m_bFileWritten);
    EXPECT_EQ(fs::path(m_run.m_basic.m_strLastFileFolder), FilesFolder());
    EXPECT_EQ(fs::path(m_run.m_basic.GetFileFolderPath()), FilesFolder());
}

// A pipe would stop the run until a writer came, and a sparse file would fill the memory: both
// are failed reads, the empty string.
TEST_F(ScriptTextFiles, FilesNoReaderTakesLoadAsNothing)
{
    fs::create_directories(FilesFolder());
    testsupport::NamedPipe pipe(FilesFolder() / "pipe.txt");
    ASSERT_TRUE(pipe.Made());
    testsupport::MakeSparseFile(FilesFolder() / "huge.txt", kMaxScriptDataFileBytes + 1);
    m_run.Start("p = LoadString('pipe.txt')\nh = LoadString('huge.txt')\nd = LoadString('/dev/zero')");
    ASSERT_EQ(m_run.Kind(), BASIC_ERR_NONE) << m_run.PlainMessage();
    EXPECT_EQ(m_run.Typed("p"), "<string>''");
    EXPECT_EQ(m_run.Typed("h"), "<string>''");
    EXPECT_EQ(m_run.Typed("d"), "<string>''");
    EXPECT_FALSE(pipe.ReaderWasReleased()) << "the pipe was opened";
    // The console says why, naming the bound of a file too large.
    const std::vector<std::string> warnings = {
        ">Warning at line 1 : The file " + (FilesFolder() / "pipe.txt").string() + " is not read: it is not a regular file",
        ">Warning at line 2 : The file " + (FilesFolder() / "huge.txt").string()
            + " is not read: it is larger than 256 MB, far more than any such file holds",
        ">Warning at line 3 : The file /dev/zero is not read: it is not a regular file",
    };
    const std::vector<std::string> output = m_run.Output();
    EXPECT_EQ(std::vector<std::string>(output.begin(), output.begin() + std::min(output.size(), warnings.size())), warnings);
}

TEST_F(ScriptTextFiles, ReadsUtf16AndOldCodePageFiles)
{
    fs::create_directories(FilesFolder());
    using namespace std::string_literals;
    WriteBytes(FilesFolder() / "wide.txt", "\xFF\xFEh\x00\xE9\x00!\x00"s);
    WriteBytes(FilesFolder() / "old.txt", "caf\xE9");
    m_run.Start("w = LoadString('wide.txt')\no = LoadString('old.txt')");
    EXPECT_EQ(m_run.Typed("w"), "<string>'h\xC3\xA9!'");
    EXPECT_EQ(m_run.Typed("o"), "<string>'caf\xC3\xA9'");
}

TEST_F(ScriptTextFiles, TextEndsAtAZeroByte)
{
    m_run.Start("w = SaveString('ab' + CHAR(255) + 'cd', 'zero.txt')");
    EXPECT_EQ(m_run.Typed("w"), "<int>1");
    EXPECT_EQ(ReadBytes(FilesFolder() / "zero.txt"), "ab");
}

TEST_F(ScriptTextFiles, NamesWithAFolderKeepIt)
{
    testsupport::TempFolder folder;
    const std::string windowsStyle = (folder.Path() / "x").string() + "\\sub\\f.txt";
    m_run.Start("w = SaveString('here', " + Literal((folder.Path() / "f.txt").string()) + ")\n" +
                "s = SaveString('x', " + Literal(windowsStyle) + ")");
    EXPECT_EQ(m_run.Typed("w"), "<int>1");
    EXPECT_EQ(ReadBytes(folder.Path() / "f.txt"), "here");
    EXPECT_EQ(fs::path(m_run.m_basic.m_strLastFileFolder), folder.Path());
    // "\" separates folders too; a missing folder is not made.
    EXPECT_EQ(m_run.Kind(), BASIC_ERR_SCRIPT);
    EXPECT_EQ(m_run.Line(), 2);
    EXPECT_EQ(m_run.PlainMessage(),
              "The Path for writing is inaccessible or invalid: " + (folder.Path() / "x" / "sub").string());

    // Reading does not check the folder: a missing file is just empty.
    m_run.Start("r = LoadString(" + Literal(windowsStyle) + ")");
    EXPECT_EQ(m_run.Typed("r"), "<string>''");
}

TEST_F(ScriptTextFiles, RefusedNamesAreScriptErrors)
{
    struct Case {
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"SaveString('x', 'con.txt')", "Invalid Filename: con.txt"},
        {"r = LoadString('LPT1')", "Invalid Filename: LPT1"},
        {"SaveString('x', 'folder\\\\')", "Invalid Filename: "},
        {"SaveString('x', 'a/b:c')", "Invalid Filename: b:c"},
        {"SaveString('x', '" + std::string(256, 'n') + "')", "Invalid Filename: " + std::string(256, 'n')},
        {"SaveString('x', '" + std::string(261, 'n') + "')",
         "SaveString: check the file name, it is too long. Syntax: SaveString(string, FILENAME)"},
        {"r = LoadString('" + std::string(261, 'n') + "')",
         "LoadString: check the file name, it is too long. Syntax: LoadString(FILENAME)"},
        {"SaveVarTable('" + std::string(261, 'n') + "')",
         "SaveString: check the file name, it is too long. Syntax: SaveString(string, FILENAME)"},
        {"LoadVarTable('" + std::string(261, 'n') + "')",
         "LoadString: check the file name, it is too long. Syntax: LoadString(FILENAME)"},
    };
    for (const Case& c : cases) {
        m_run.Start(c.script);
        EXPECT_EQ(m_run.Kind(), BASIC_ERR_SCRIPT) << c.script;
        EXPECT_EQ(m_run.PlainMessage(), c.message) << c.script;
    }
    // 255 characters pass the check.
    m_run.Start("w = LoadString('" + std::string(255, 'n') + "')");
    EXPECT_EQ(m_run.Kind(), BASIC_ERR_NONE) << m_run.PlainMessage();
}

TEST_F(ScriptTextFiles, AFileThatCannotBeCreatedGivesZero)
{
    fs::create_directories(FilesFolder() / "taken");
    m_run.Start("w = SaveString('x', 'taken')");
    EXPECT_EQ(m_run.Kind(), BASIC_ERR_NONE) << m_run.PlainMessage();
    EXPECT_EQ(m_run.Typed("w"), "<int>0");
    EXPECT_FALSE(m_run.m_basic.m_bFileWritten);
    EXPECT_EQ(fs::path(m_run.m_basic.m_strLastFileFolder), FilesFolder());
    EXPECT_TRUE(fs::is_directory(FilesFolder() / "taken"));
}

TEST_F(ScriptTextFiles, RewritingLeavesNoTemporaryFiles)
{
    m_run.Start("a = SaveString('first', 'same.txt')\nb = SaveString('second', 'same.txt')");
    EXPECT_EQ(ReadBytes(FilesFolder() / "same.txt"), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(FilesFolder()), fs::directory_iterator()), 1);
}

}  // namespace
