// Export and Import in the macro editor, and what the editor does while the set changes under
// the main dialog: a pad that swaps the set, pressed while the editor is open.
#include "tests/ui/macro-editor/MacroEditorFixture.h"

#include "core/model/MacroSet.h"
#include "platform/files/Archive.h"
#include "tests/support/RefusedFiles.h"

#include <wx/filedlg.h>

namespace {

// The rows point at the macro's own commands, in order.
::testing::AssertionResult RowsAreTheCommands(const CCommandDlg& editor, const CMacro& macro)
{
    if (editor.m_CommandRows.size() != macro.commands.size())
        return ::testing::AssertionFailure() << editor.m_CommandRows.size() << " rows for " << macro.commands.size();
    for (std::size_t i = 0; i < macro.commands.size(); ++i) {
        if (editor.m_CommandRows[i] != macro.commands[i].get())
            return ::testing::AssertionFailure() << "row " << i << " is not the command";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(MacroEditorTest, AnExportedMacroImportsOntoAnotherPadWhichKeepsItsTrigger)
{
    macro->name = L"Greeting";
    Add(*macro, CMD_TYPE_TEXT, L"Hello");
    Add(*macro, CMD_MACRO_BLOCK, L"KEY_OFF");
    Add(*macro, CMD_TYPE_TEXT, L"Bye");
    macro->UpdateKeyOffFlag();
    const auto file = DataFolder("Macros") / "greeting.macro";
    // A name typed without the extension gets it.
    RunEditor([&] {
        wxTEST_DIALOG(
            {
                ClickIn(IDC_EXPORT);
                ASSERT_TRUE(testsupport::PumpUntil([&] { return std::filesystem::exists(file); }));
            },
            wxExpectModal<wxFileDialog>((DataFolder("Macros") / "greeting").string()));
        // The same name again replaces that file: the program asks first, and No keeps it.
        WriteFile(file, {'o', 'l', 'd'});
        for (const int answer : {wxID_NO, wxID_YES}) {
            bool asked = false;
            wxTEST_DIALOG(
                {
                    ClickIn(IDC_EXPORT);
                    ASSERT_TRUE(testsupport::PumpUntil([&] { return asked; }));
                },
                wxExpectModal<wxFileDialog>((DataFolder("Macros") / "greeting").string()),
                ExpectMessage(L"The file \"greeting.macro\" already exists in \"" + DataFolder("Macros").wstring() +
                                  L"\".\nDo you want to replace it?",
                              answer, &asked));
            if (answer == wxID_NO)
                EXPECT_EQ(ReadFile(file), (std::vector<std::uint8_t> {'o', 'l', 'd'}));
        }
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(ReadFile(file), MacroFileBytes(*macro));

    CMacro* first = macro;
    macro = AddMacro(36, L"Other");
    macro->threshold = 30;
    macro->setPadColour = 1;
    macro->padColourCode = 45;
    macro->padColourChannel = 9;
    Add(*macro, CMD_PAUSE);
    RunEditor([&] {
        wxTEST_DIALOG(
            {
                ClickIn(IDC_IMPORT);
                ASSERT_TRUE(testsupport::PumpUntil([&] { return macro->name == L"Greeting"; }));
            },
            wxExpectModal<wxFileDialog>(file.string()));
        EXPECT_TRUE(RowsAreTheCommands(*editor, *macro));
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(Control(IDC_MACRO_NAME))->GetValue(), "Greeting");
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(macro->trigger, 36);
    EXPECT_EQ(macro->triggerText, L"Note: 36");
    EXPECT_EQ(macro->threshold, 30);
    EXPECT_EQ(macro->setPadColour, 1);
    EXPECT_EQ(macro->padColourCode, 45);
    EXPECT_EQ(macro->padColourChannel, 9);
    EXPECT_EQ(macro->keyOff, 1);
    ASSERT_EQ(macro->commands.size(), first->commands.size());
    for (std::size_t i = 0; i < macro->commands.size(); ++i)
        EXPECT_EQ(macro->commands[i]->GetDescription(), first->commands[i]->GetDescription());

    // Three bytes short: a message, and the macro and its rows as they were.
    auto bytes = ReadFile(file);
    bytes.resize(bytes.size() - 3);
    const auto cut = DataFolder("Macros") / "cut.macro";
    WriteFile(cut, bytes);
    macro = AddMacro(37, L"Kept");
    Add(*macro, CMD_PAUSE);
    Add(*macro, CMD_TYPE_TEXT, L"still here");
    const auto before = MacroFileBytes(*macro);
    RunEditor([&] {
        wxTEST_DIALOG(
            {
                EXPECT_TRUE(testsupport::ClickButton(sim, Control(IDC_IMPORT)));
            },
            wxExpectModal<wxFileDialog>(cut.string()),
            ExpectMessage(L"The macro file \"" + cut.wstring() +
                              L"\" could not be read completely; the macro stays as it was.",
                          wxID_OK));
        EXPECT_TRUE(RowsAreTheCommands(*editor, *macro));
        ClickRow(1);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_pSelectedCommand == macro->commands[1].get(); }));
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(Control(IDC_COMMAND_TEXT))->GetValue(), "still here");
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(MacroFileBytes(*macro), before);
}

// Import takes one whole macro record and nothing else: every other file is refused with a
// message, and the edited macro and its rows stay as they were.
TEST_F(MacroEditorTest, ImportRefusesAnythingButOneWholeMacroAndChangesNothing)
{
    CMacro other;
    other.name = L"Other";
    Add(other, CMD_TYPE_TEXT, L"not wanted");
    auto trailing = MacroFileBytes(other);
    trailing.insert(trailing.end(), {0, 0, 0, 0});
    const auto folder = DataFolder("Macros");
    WriteFile(folder / "zeros.macro", std::vector<std::uint8_t>(4096, 0));
    WriteFile(folder / "trailing.macro", trailing);
    testsupport::NamedPipe pipe(folder / "pipe.macro");
    ASSERT_TRUE(pipe.Made());
    const auto huge = testsupport::MakeSparseFile(folder / "huge.macro", 5ull << 30);

    const auto damaged = [](const std::filesystem::path& path) {
        return L"The macro file \"" + path.wstring() + L"\" could not be read completely; the macro stays as it was.";
    };
    const auto refused = [](const std::filesystem::path& path, const std::wstring& why) {
        return L"The macro file \"" + path.wstring() + L"\" could not be read: " + why + L". The macro stays as it was.";
    };
    const std::pair<std::filesystem::path, std::wstring> cases[] = {
        {folder / "zeros.macro", damaged(folder / "zeros.macro")},
        {folder / "trailing.macro", damaged(folder / "trailing.macro")},
        {huge, refused(huge, L"it is larger than 64 MB, far more than any such file holds")},
        {pipe.Path(), refused(pipe.Path(), L"it is not a regular file")},
        {testsupport::kEndlessDevice, refused(testsupport::kEndlessDevice, L"it is not a regular file")},
    };

    Add(*macro, CMD_PAUSE);
    Add(*macro, CMD_TYPE_TEXT, L"still here");
    const auto before = MacroFileBytes(*macro);
    RunEditor([&] {
        for (const auto& [path, message] : cases) {
            SCOPED_TRACE(path.string());
            wxTEST_DIALOG({ EXPECT_TRUE(testsupport::ClickButton(sim, Control(IDC_IMPORT))); },
                          wxExpectModal<wxFileDialog>(path.string()), ExpectMessage(message, wxID_OK));
            EXPECT_TRUE(RowsAreTheCommands(*editor, *macro));
            EXPECT_EQ(MacroFileBytes(*macro), before);
        }
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(MacroFileBytes(*macro), before);
    EXPECT_FALSE(pipe.ReaderWasReleased()) << "the pipe was opened";
}

TEST_F(MacroEditorTest, APadThatSwapsTheSetWaitsForTheEditorAndBothTakeEffect)
{
    // The set the pad swaps to.
    CMacroSet swapped;
    CMacroDevice& other = *swapped.AddOrUpdateDevice(kPadId, L"Pad Controller", -1);
    CMacro& after = *other.AddMacro();
    after.name = L"After the swap";
    after.trigger = 40;
    platform::Archive ar;
    swapped.Serialize(ar);
    const auto setFile = DataFolder("Sets") / "after.kbset";
    WriteFile(setFile, ar.Bytes());

    CMacro* swapper = AddMacro(61, L"Swapper");
    Add(*swapper, CMD_SWAP_MACRO_SET, setFile.wstring()).delayMs = 0;
    Add(*macro, CMD_PAUSE);

    RunEditor([&] {
        Feed(61);
        // The player hands the swap to the window and waits until the window has taken it.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !dlg->IsRunning(); }, 20000));
        // The edited macro is still there and the editor still works on it.
        EXPECT_EQ(dlg->m_MacroSet.FindMacro(60, kPadId), macro);
        EXPECT_TRUE(RowsAreTheCommands(*editor, *macro));
        TypeInto(IDC_MACRO_NAME, "Edited");
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    // What the main window does after its editor: the list and the file.
    dlg->FillMacroList();
    dlg->SaveSettingsFile();
    CMacroSet saved;
    {
        platform::Archive read(ReadFile(SettingsFile()), "settings.ini");
        saved.Serialize(read);
    }
    ASSERT_NE(saved.FindMacro(60, kPadId), nullptr);
    EXPECT_EQ(saved.FindMacro(60, kPadId)->name, L"Edited");

    // Then the swap.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return dlg->m_MacroSet.FindMacro(40, kPadId) != nullptr; }));
    EXPECT_EQ(dlg->m_MacroSet.FindMacro(60, kPadId), nullptr);
    EXPECT_EQ(ReadFile(SettingsFile()), ar.Bytes());
}
