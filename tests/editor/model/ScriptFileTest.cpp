// "*.script" files against bytes written out by hand: UTF-16LE with its mark, UTF-8 and
// Windows-1252, CR LF on disk and LF in the editor.
#include "editor/model/ScriptFile.h"

#include "platform/files/FileIo.h"
#include "platform/files/TextEncoding.h"
#include "tests/support/RefusedFiles.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes B(std::string_view text) { return {text.begin(), text.end()}; }

std::wstring W(const std::filesystem::path& path) { return platform::NarrowToWide(path.string()); }

TEST(ScriptFile, Utf16WithItsMarkRoundTripsByteForByte)
{
    // "//ä" CR LF "x😀" CR LF: a surrogate pair, and a lone CR that ends no line.
    const Bytes file = {0xFF, 0xFE, '/', 0, '/', 0, 0xE4, 0, '\r', 0, '\n', 0, 'x', 0, 0x3D, 0xD8,
                        0x00, 0xDE, '\r', 0, 'y', 0, '\r', 0, '\n', 0};
    const ScriptFileText loaded = DecodeScriptFile(file);
    EXPECT_EQ(loaded.text, L"//\u00E4\nx\U0001F600\ry\n");
    EXPECT_EQ(loaded.encoding, ScriptFileEncoding::Utf16);
    EXPECT_EQ(EncodeScriptFile(loaded.text, ScriptFileEncoding::Utf16), file);
}

// Narrow files are saved as UTF-8. A byte-order mark is no part of the text but is written back
// as it was read, and U+FEFF at the start of a text is part of it: what was read is written.
TEST(ScriptFile, EachFormAndItsMarkAreSavedAsTheyWereRead)
{
    struct Case {
        const char* name;
        Bytes file;
        std::wstring text;
        ScriptFileEncoding encoding;
        Bytes saved;
    };
    constexpr auto narrow = ScriptFileEncoding::Narrow;
    constexpr auto marked = ScriptFileEncoding::Utf8Marked;
    const Bytes feffAfterMark = B("\xEF\xBB\xBF\xEF\xBB\xBFx\r\n");
    const Bytes feffTwice = B("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF");
    const Bytes utf16Feff = {0xFF, 0xFE, 0xFF, 0xFE, 'x', 0};
    const Case cases[] = {
        {"UTF-8", B("a = \"\xC3\xA4\xE2\x82\xAC\"\r\nprint a\r\n"), L"a = \"\u00E4\u20AC\"\nprint a\n", narrow,
         B("a = \"\xC3\xA4\xE2\x82\xAC\"\r\nprint a\r\n")},
        {"Windows-1252", B("a = \"\xE4\x80\"\r\n"), L"a = \"\u00E4\u20AC\"\n", narrow, B("a = \"\xC3\xA4\xE2\x82\xAC\"\r\n")},
        {"LF only", B("a\nb"), L"a\nb", narrow, B("a\r\nb")},
        {"CR CR LF of an older save", B("a\r\r\nb\r\n"), L"a\nb\n", narrow, B("a\r\nb\r\n")},
        {"UTF-8 with a mark", B("\xEF\xBB\xBFx\r\n"), L"x\n", marked, B("\xEF\xBB\xBFx\r\n")},
        {"U+FEFF after a UTF-8 mark", feffAfterMark, L"\uFEFFx\n", marked, feffAfterMark},
        {"U+FEFF twice after a UTF-8 mark", feffTwice, L"\uFEFF\uFEFF", marked, feffTwice},
        {"U+FEFF after the UTF-16 mark", utf16Feff, L"\uFEFFx", ScriptFileEncoding::Utf16, utf16Feff},
        {"U+FEFF later on", B("x\xEF\xBB\xBF"), L"x\uFEFF", narrow, B("x\xEF\xBB\xBF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptFileText loaded = DecodeScriptFile(c.file);
        EXPECT_EQ(loaded.text, c.text);
        EXPECT_EQ(loaded.encoding, c.encoding);
        EXPECT_EQ(EncodeScriptFile(loaded.text, c.encoding), c.saved);
    }
    // A text of the editor that begins with the character, saved as plain UTF-8, gets a mark
    // before it; without one the character would be taken for a mark when read.
    for (const std::wstring text : {L"\uFEFFx", L"\uFEFF"}) {
        const Bytes saved = EncodeScriptFile(text, ScriptFileEncoding::Narrow);
        EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 3), B("\xEF\xBB\xBF"));
        EXPECT_EQ(DecodeScriptFile(saved).text, text);
    }
}

TEST(ScriptFile, AnEmptyFileGivesAnEmptyTextAndAnEmptyTextNoBytes)
{
    const ScriptFileText loaded = DecodeScriptFile(Bytes{});
    EXPECT_EQ(loaded.text, L"");
    EXPECT_FALSE(loaded.encoding.has_value());
    EXPECT_EQ(EncodeScriptFile(L"", ScriptFileEncoding::Utf16), Bytes{});
    EXPECT_EQ(EncodeScriptFile(L"", ScriptFileEncoding::Narrow), Bytes{});
    // The mark alone is an empty UTF-16 text.
    EXPECT_EQ(DecodeScriptFile(Bytes{0xFF, 0xFE}).encoding, ScriptFileEncoding::Utf16);
}

TEST(ScriptFile, SaveCyclesKeepLineEndsSingle)
{
    // A CR LF pasted into the editor must not become CR CR LF on disk.
    for (const auto encoding : {ScriptFileEncoding::Narrow, ScriptFileEncoding::Utf16}) {
        const Bytes first = EncodeScriptFile(L"a\r\nb\nc\r\n", encoding);
        const Bytes second = EncodeScriptFile(DecodeScriptFile(first).text, encoding);
        const Bytes third = EncodeScriptFile(DecodeScriptFile(second).text, encoding);
        EXPECT_EQ(second, first);
        EXPECT_EQ(third, first);
        EXPECT_EQ(DecodeScriptFile(third).text, L"a\nb\nc\n");
    }
    EXPECT_EQ(EncodeScriptFile(L"a\r\nb\n", ScriptFileEncoding::Narrow), B("a\r\nb\r\n"));
}

TEST(ScriptFile, WritesGoThroughATemporaryFileAndAFailureKeepsTheOldFile)
{
    testsupport::TempFolder folder;
    const auto file = folder.Path() / "test.script";
    ASSERT_TRUE(WriteScriptFile(W(file), L"old\n", ScriptFileEncoding::Narrow));
    ASSERT_TRUE(WriteScriptFile(W(file), L"\u00E4\n", ScriptFileEncoding::Utf16));
    EXPECT_EQ(platform::ReadWholeFile(file, testsupport::kTestFileBytes), (Bytes{0xFF, 0xFE, 0xE4, 0, '\r', 0, '\n', 0}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    std::error_code error;
    EXPECT_FALSE(WriteScriptFile(W(folder.Path() / "missing" / "x.script"), L"x", ScriptFileEncoding::Narrow, &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    // A folder standing where the file should be is not replaced.
    std::filesystem::create_directory(folder.Path() / "taken.script");
    EXPECT_FALSE(WriteScriptFile(W(folder.Path() / "taken.script"), L"x", ScriptFileEncoding::Narrow));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "taken.script"));
    EXPECT_EQ(platform::ReadWholeFile(file, testsupport::kTestFileBytes), (Bytes{0xFF, 0xFE, 0xE4, 0, '\r', 0, '\n', 0}));

    const auto read = ReadScriptFile(W(file));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text, L"\u00E4\n");
    EXPECT_FALSE(ReadScriptFile(W(folder.Path() / "nothing.script")).has_value());
    EXPECT_FALSE(ReadScriptFile(W(folder.Path() / "taken.script")).has_value());
    EXPECT_FALSE(ReadScriptFile(L"").has_value());
}

TEST(ScriptFile, FilesNoReaderTakesAreNotRead)
{
    testsupport::TempFolder folder;
    testsupport::NamedPipe pipe(folder.Path() / "pipe.script");
    ASSERT_TRUE(pipe.Made());
    const auto huge = testsupport::MakeSparseFile(folder.Path() / "huge.script", kMaxScriptFileBytes + 1);
    for (const auto& path : {pipe.Path(), testsupport::kEndlessDevice, huge})
        EXPECT_FALSE(ReadScriptFile(W(path)).has_value()) << path;
    EXPECT_FALSE(pipe.ReaderWasReleased()) << "the pipe was opened";
}

}  // namespace
