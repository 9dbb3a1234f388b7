// Single-macro files as Import reads them: one whole macro record and nothing else. Files that
// hold less or more, and files no reader takes, leave the macro read into as it was.
#include "core/model/MacroFile.h"

#include "platform/files/Archive.h"
#include "tests/fakes/ArchiveBytes.h"
#include "tests/support/RefusedFiles.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A macro "Imported" on note 36 with one 250 ms pause, in the current form.
Bytes ImportedMacro()
{
    ArchiveBytes record;
    record.Text(L"Imported").Int(36).Int(0).Text(L"Note: 36").Int(1);
    record.Int(1).Int(250).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Text(L"").Int(255).Int(0);
    record.Int(254).Int(0).Int(0).Int(3).Int(0).Int(0);
    return record.bytes;
}

TEST(MacroFile, OnlyOneWholeMacroRecordIsRead)
{
    testsupport::TempFolder folder;
    const auto write = [&](const char* name, Bytes bytes) {
        const auto path = folder.Path() / name;
        EXPECT_TRUE(platform::WriteFileAtomically(path, bytes));
        return path;
    };
    Bytes trailing = ImportedMacro();
    trailing.push_back(0);
    Bytes cut = ImportedMacro();
    cut.pop_back();
    testsupport::NamedPipe pipe(folder.Path() / "pipe.macro");
    ASSERT_TRUE(pipe.Made());

    struct Case {
        const char* name;
        std::filesystem::path path;
        RecordFileRead read;
        std::optional<platform::FileReadError> error;
    };
    const Case cases[] = {
        {"a macro", write("whole.macro", ImportedMacro()), RecordFileRead::Loaded, {}},
        // Zeros start like an empty macro of the older form, with thousands of bytes after it.
        {"4,096 zero bytes", write("zeros.macro", Bytes(4096, 0)), RecordFileRead::Damaged, {}},
        {"a macro and a byte more", write("trailing.macro", trailing), RecordFileRead::Damaged, {}},
        {"a macro a byte short", write("cut.macro", cut), RecordFileRead::Damaged, {}},
        {"5 GB of nothing", testsupport::MakeSparseFile(folder.Path() / "huge.macro", 5ull << 30),
         RecordFileRead::Refused, platform::FileReadError::TooLarge},
        {"a named pipe", pipe.Path(), RecordFileRead::Refused, platform::FileReadError::NotRegularFile},
        {"an endless device", testsupport::kEndlessDevice, RecordFileRead::Refused,
         platform::FileReadError::NotRegularFile},
        {"no file", folder.Path() / "missing.macro", RecordFileRead::Unreadable, platform::FileReadError::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMacro macro;
        platform::FileReadError error = platform::FileReadError::Unreadable;
        EXPECT_EQ(ReadMacroFile(c.path.wstring(), macro, &error), c.read);
        if (c.error) {
            EXPECT_EQ(error, *c.error);
        }
        if (c.read == RecordFileRead::Loaded) {
            EXPECT_EQ(macro.name, L"Imported");
            EXPECT_EQ(MacroFileBytes(macro), ImportedMacro());
        }
    }
    EXPECT_FALSE(pipe.ReaderWasReleased()) << "the pipe was opened";
}

// A file many times the size of the window it is read through: whole, it loads with every
// byte; a byte short or a byte more, it does not.
TEST(MacroFile, AFileLargerThanTheReadWindowLoadsWhole)
{
    testsupport::TempFolder folder;
    CMacro large;
    large.name = L"Large \u00E9";
    std::string script;
    for (int line = 0; line < 20000; ++line)
        script += "name$ = \"line " + std::to_string(line) + "\" + level\n";
    CMacroCommand* command = large.AddCommand();
    command->kind = CMD_SCRIPT;
    command->text = std::wstring(script.begin(), script.end());
    command->scriptTokens.Tokenizer().Compile(script);
    const Bytes bytes = MacroFileBytes(large);
    ASSERT_GT(bytes.size(), 8 * platform::Archive::kWindowBytes);

    const auto read = [&](const char* name, const Bytes& content, CMacro& into) {
        const auto path = folder.Path() / name;
        EXPECT_TRUE(platform::WriteFileAtomically(path, content));
        return ReadMacroFile(path.wstring(), into);
    };
    CMacro whole;
    EXPECT_EQ(read("whole.macro", bytes, whole), RecordFileRead::Loaded);
    EXPECT_EQ(MacroFileBytes(whole), bytes);
    CMacro cut;
    EXPECT_EQ(read("cut.macro", Bytes(bytes.begin(), bytes.end() - 1), cut), RecordFileRead::Damaged);
    Bytes longer = bytes;
    longer.push_back(0);
    CMacro trailing;
    EXPECT_EQ(read("trailing.macro", longer, trailing), RecordFileRead::Damaged);
}

}  // namespace
