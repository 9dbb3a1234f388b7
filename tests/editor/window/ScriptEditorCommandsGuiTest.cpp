// The script editor's file and User Library commands as a person reaches them, through the menu
// and the file chooser: golden bytes on disk, a save refused by the folder, the library stored
// only after a clean run, and Cancel bringing the script back exactly.
#include "editor/window/ScriptEditor.h"

#include "editor/text/ScriptTextCtrl.h"
#include "platform/files/TextEncoding.h"
#include "res/ScriptEditorTemplate.h"
#include "script/interpreter/Basic.h"
#include "tests/fakes/RecordingConsole.h"
#include "tests/fakes/UserFiles.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/timer.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

using Bytes = std::vector<std::uint8_t>;

class TestableEditor : public CScriptEditor {
public:
    using CScriptEditor::CScriptEditor;
    using CScriptEditor::EndModal;
    bool Ended() const { return m_nModalResult != 0; }
};

class ScriptEditorCommandsTest : public testing::Test, protected UserFiles {
protected:
    void SetUp() override { basic.LoadFunctionLibrary(L"Padwright", L"Scripts"); }

    // Opens the editor on the text and runs the body in its modal loop; a body that leaves the
    // editor open has it cancelled, and a guard ends a test that hangs.
    int Open(const std::wstring& text, const std::function<void()>& body)
    {
        TestableEditor window(nullptr);
        window.m_pBasic = &basic;
        window.m_strScript = text;
        editor = &window;
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ADD_FAILURE() << "the test did not end the editor in time";
            basic.Terminate();
            window.EndModal(wxID_CANCEL);
        });
        guard.StartOnce(90000);
        wxTheApp->CallAfter([&] {
            if (!testsupport::PumpUntil([&] { return window.IsShownOnScreen() && window.IsActive(); }, 20000))
                ADD_FAILURE() << "the editor did not come up";
            testsupport::PumpFor(200);
            body();
            if (!window.Ended())
                window.EndModal(wxID_CANCEL);
        });
        const int result = window.DoModal();
        editor = nullptr;
        return result;
    }

    // A menu command, as the menu bar or its accelerator sends it.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, CommandWindowId(id));
        event.SetEventObject(editor);
        editor->ProcessWindowEvent(event);
    }
    void Run()
    {
        editor->RunScript(false, false);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsRunInProgress(); }, 20000));
    }
    std::wstring Text() const { return editor->GetScriptText(); }
    static std::string Path(const std::filesystem::path& path) { return path.string(); }

    CBasic basic;
    TestableEditor* editor = nullptr;
};

TEST_F(ScriptEditorCommandsTest, SaveAndOpenThroughTheChooserGiveTheGoldenBytes)
{
    const auto scripts = DataFolder("Scripts");
    std::filesystem::create_directories(scripts);
    const Bytes utf16 = {0xFF, 0xFE, '/', 0, '/', 0, 0xE4, 0, '\r', 0, '\n', 0, 'x', 0, '=', 0, '1', 0, '\r', 0, '\n', 0};
    WriteFile(scripts / "wide.script", utf16);

    Open(L"a = 1\nprintln a\n", [&] {
        wxTEST_DIALOG(Command(ID_FILE_SAVE), wxExpectModal<wxFileDialog>(Path(scripts / "plain")));
        EXPECT_EQ(ReadFile(scripts / "plain.script"), (Bytes{'a', ' ', '=', ' ', '1', '\r', '\n', 'p', 'r', 'i', 'n',
                                                              't', 'l', 'n', ' ', 'a', '\r', '\n'}));
        EXPECT_FALSE(editor->m_pEditCtrl->IsModified());

        wxTEST_DIALOG(Command(ID_FILE_OPEN), wxExpectModal<wxFileDialog>(Path(scripts / "wide.script")));
        EXPECT_EQ(Text(), L"//\u00E4\nx=1\n");
        EXPECT_FALSE(editor->IsOkEnabled());
        // A UTF-16 file is saved as UTF-16 again, also a text typed after New.
        wxTEST_DIALOG(Command(ID_FILE_SAVE), wxExpectModal<wxFileDialog>(Path(scripts / "wide-again.script")));
        EXPECT_EQ(ReadFile(scripts / "wide-again.script"), utf16);
        wxTEST_DIALOG(Command(ID_FILE_NEW), wxExpectModal<wxMessageDialog>(wxYES));
        EXPECT_EQ(Text(), L"//My Script\n");
        wxTEST_DIALOG(Command(ID_FILE_SAVE), wxExpectModal<wxFileDialog>(Path(scripts / "new.script")));
        EXPECT_EQ(ReadFile(scripts / "new.script"),
                  (Bytes{0xFF, 0xFE, '/', 0, '/', 0, 'M', 0, 'y', 0, ' ', 0, 'S', 0, 'c', 0, 'r', 0, 'i', 0, 'p', 0, 't', 0,
                         '\r', 0, '\n', 0}));

        // A file that cannot be read is said so and changes nothing.
        std::filesystem::create_directory(scripts / "folder.script");
        wxTEST_DIALOG(Command(ID_FILE_OPEN), wxExpectModal<wxFileDialog>(Path(scripts / "folder.script")),
                      wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the open failure"));
        EXPECT_EQ(Text(), L"//My Script\n");
    });
}

TEST_F(ScriptEditorCommandsTest, ASaveTheFolderRefusesIsToldAndTheOldFileStays)
{
    const auto locked = home.Path() / "locked";
    std::filesystem::create_directories(locked);
    WriteFile(locked / "old.script", {'o', 'l', 'd'});
    // The user may go through but not write; root is refused only as another user.
    for (std::filesystem::path folder = locked; folder != home.Path().parent_path(); folder = folder.parent_path())
        ::chmod(folder.c_str(), 0755);
    ::chmod(locked.c_str(), 0555);
    const bool asRoot = ::geteuid() == 0;

    Open(L"new text\n", [&] {
        if (asRoot)
            ASSERT_EQ(::seteuid(65534), 0);
        wxTEST_DIALOG(Command(ID_FILE_SAVE), wxExpectModal<wxFileDialog>(Path(locked / "old.script")),
                      wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the save failure"));
        if (asRoot)
            ASSERT_EQ(::seteuid(0), 0);
    });
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(ReadFile(locked / "old.script"), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1);
}

TEST_F(ScriptEditorCommandsTest, TheUserLibraryIsStoredOnlyAfterACleanRunAndCancelBringsTheScriptBack)
{
    const std::wstring script = L"// my script\n#const LIMIT 5\nx = LIMIT\n";
    const auto library = DataFolder("Scripts") / "internal.func";
    Open(script, [&] {
        ASSERT_EQ(Text(), script);
        // An error run: the library's Save refuses, and nothing is written.
        Command(ID_TOOLS_EDIT_USER_LIBRARY);
        EXPECT_EQ(editor->m_btnOk->GetLabel(), "Save");
        editor->m_pEditCtrl->SetText(L"y = 1 /\nend\nfunction twice(v)\nreturn v * 2\n");
        Run();
        wxTEST_DIALOG(Command(ID_TOOLS_EDIT_USER_LIBRARY),
                      wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the run-first message"));
        EXPECT_FALSE(std::filesystem::exists(library));

        // Cancel: the script comes back exactly, the library unsaved.
        editor->m_pEditCtrl->SetText(L"end\nfunction twice(v)\nreturn v * 2\n");
        Run();
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        editor->ProcessWindowEvent(cancel);
        EXPECT_EQ(Text(), script);
        EXPECT_EQ(editor->m_btnOk->GetLabel(), "OK");
        EXPECT_FALSE(std::filesystem::exists(library));

        // A clean run, then Save: stored, and the script is back.
        Command(ID_TOOLS_EDIT_USER_LIBRARY);
        editor->m_pEditCtrl->SetText(L"end\nfunction twice(v)\nreturn v * 2\n");
        Run();
        ASSERT_TRUE(editor->IsOkEnabled());
        Command(ID_TOOLS_EDIT_USER_LIBRARY);
        EXPECT_TRUE(std::filesystem::exists(library));
        EXPECT_EQ(Text(), script);
    });

    // A new interpreter calls the stored function.
    CBasic fresh;
    RecordingConsole console;
    fresh.m_pOutputWnd = &console;
    ASSERT_TRUE(fresh.LoadFunctionLibrary(L"Padwright", L"Scripts"));
    std::string text = "println twice(21)";
    fresh.Run(text, {}, nullptr, false, false);
    EXPECT_EQ(fresh.m_LastError.kind, BASIC_ERR_NONE) << fresh.m_LastError.message;
    const std::vector<std::string> lines = console.PlainLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "42"), lines.end());
}

}  // namespace
