// The macro editor as a person uses it: commands of every kind added from the Add Command menu
// and edited, the internal functions' rule, the rows' colours and indents, the pad options,
// Ok, Cancel and Esc. The macro is checked by its serialized bytes.
#include "tests/ui/macro-editor/MacroEditorFixture.h"

#include "tests/support/RenderedPixels.h"
#include "res/ActivateWindowDialogTemplate.h"
#include "ui/dialogs/ActivateWindowDlg.h"
#include "ui/dialogs/SimpleKeyDlg.h"

#include <wx/filedlg.h>
#include <wx/imagpng.h>

namespace {

using testsupport::IsNear;

// The macro as the editor should leave it; the pad options are the macro's own.
CMacro& Expected(CMacro& expected, const CMacro& from, const std::wstring& name)
{
    expected.name = name;
    expected.trigger = from.trigger;
    expected.triggerText = from.triggerText;
    expected.threshold = from.threshold;
    expected.padColourCode = from.padColourCode;
    return expected;
}

CMacroCommand& With(CMacro& into, int kind, const std::wstring& text = L"", int delayMs = 100)
{
    CMacroCommand& command = *into.AddCommand();
    command.kind = kind;
    command.text = text;
    command.delayMs = delayMs;
    return command;
}

}  // namespace

TEST_F(MacroEditorTest, EveryKindComesFromTheMenuAndTheMacroIsSavedAsEdited)
{
    const std::wstring application = (home.Path() / "bin" / "player").wstring();
    const std::wstring set = (DataFolder("Sets") / "live.kbset").wstring();
    WriteFile(set, {0, 0, 0, 0, 0, 0, 0, 0});

    const int result = RunEditor([&] {
        // A pad pressed while the Define Shortcut dialog is open becomes its key.
        WhenShown<CSimpleKeyDlg>([&](CSimpleKeyDlg& shortcut) {
            Feed(65);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return shortcut.m_Command.virtualKey == 65; }));
            ClickOn(*platform::FindTemplateControl(shortcut, 1));
        });
        AddFromMenu(1, 0, CMD_KEYBOARD_SHORTCUT);
        AddFromMenu(2, 0, CMD_PAUSE);
        AddFromMenu(3, 0, CMD_MOUSE_CLICK);
        AddFromMenu(4, 0, CMD_MATCH_AND_CLICK);
        TypeInTextEditor("Hello there");
        AddFromMenu(5, 0, CMD_TYPE_TEXT);
        // Kinds without an editor on adding are edited with the edit button.
        AddFromMenu(6, 0, CMD_RUN_APPLICATION);
        wxTEST_DIALOG(
            {
                ClickIn(IDC_EDIT_COMMAND);
                ASSERT_TRUE(testsupport::PumpUntil([&] { return macro->commands.back()->text == application; }));
            },
            wxExpectModal<wxFileDialog>(application));
        AddFromMenu(7, 0, CMD_OPEN_PAGE_OR_FOLDER);
        TypeInTextEditor("https://example.org/");
        ClickIn(IDC_EDIT_COMMAND);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return macro->commands.back()->text == L"https://example.org/"; }));
        // Cancelled, the Activate Window dialog leaves the new command as it was made.
        WhenShown<CActivateWindowDlg>([&](CActivateWindowDlg& dialog) { ClickOn(*platform::FindTemplateControl(dialog, 2)); });
        AddFromMenu(8, 0, CMD_ACTIVATE_WINDOW);
        AddFromMenu(9, 0, CMD_SWAP_MACRO_SET);
        EXPECT_EQ(editor->m_strName, L"Swap Macro");
        wxTEST_DIALOG(
            {
                ClickIn(IDC_EDIT_COMMAND);
                ASSERT_TRUE(testsupport::PumpUntil([&] { return macro->commands.back()->text == set; }));
            },
            wxExpectModal<wxFileDialog>(set));
        AddFromMenu(10, 1, CMD_SCRIPT);
        TypeInTextEditor("  intro ");
        AddFromMenu(10, 2, CMD_MACRO_BLOCK);
        AddFromMenu(10, 3, CMD_MACRO_BLOCK);
        // The delay of the selected row, the last one, and of the pause.
        ClickRow(1);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_pSelectedCommand == macro->commands[1].get(); }));
        TypeInto(IDC_DELAY, "250");
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(result, wxID_OK);

    CMacro expected;
    Expected(expected, *macro, L"Swap Macro");
    With(expected, CMD_KEYBOARD_SHORTCUT).virtualKey = 65;
    With(expected, CMD_PAUSE, L"", 250);
    With(expected, CMD_MOUSE_CLICK);
    With(expected, CMD_MATCH_AND_CLICK);
    With(expected, CMD_TYPE_TEXT, L"Hello there", 5);
    With(expected, CMD_RUN_APPLICATION, application);
    With(expected, CMD_OPEN_PAGE_OR_FOLDER, L"https://example.org/");
    With(expected, CMD_ACTIVATE_WINDOW).x = 1;
    With(expected, CMD_SWAP_MACRO_SET, set);
    With(expected, CMD_SCRIPT);
    With(expected, CMD_MACRO_BLOCK, L"intro");
    With(expected, CMD_MACRO_BLOCK, L"KEY_OFF");
    EXPECT_EQ(MacroFileBytes(*macro), MacroFileBytes(expected));
    EXPECT_EQ(macro->keyOff, 1);
    // No editor left trigger learning on.
    EXPECT_EQ(dlg->m_bLearnMode, 0);
    EXPECT_EQ(dlg->m_bSwallowKeys, 0);
}

TEST_F(MacroEditorTest, AnInternalFunctionWarnsAndStaysTheOnlyCommand)
{
    for (int kind : {CMD_PAUSE, CMD_TYPE_TEXT, CMD_PAUSE})
        Add(*macro, kind, L"x");
    RunEditor([&] {
        wxTEST_DIALOG(AddFromMenu(11, 2, CMD_PLAY_QUICK_MACRO),
                      ExpectMessage("Internal functions must be the single and only one command defined in a macro",
                                    wxID_OK));
        EXPECT_FALSE(Control(IDC_ADD_COMMAND)->IsEnabled());
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(Control(IDC_MACRO_NAME))->GetValue(), "Play Quick Macro");
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    ASSERT_EQ(macro->commands.size(), 1u);
    EXPECT_EQ(macro->commands[0]->kind, CMD_PLAY_QUICK_MACRO);
    EXPECT_EQ(macro->name, L"Play Quick Macro");

    // On an empty macro it comes without a word.
    macro = AddMacro(61, L"Empty");
    RunEditor([&] {
        AddFromMenu(11, 1, CMD_RECORD_QUICK_MACRO);
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(macro->name, L"Record Quick Macro");
    macro = AddMacro(62, L"Empty");
    RunEditor([&] {
        AddFromMenu(11, 3, CMD_SHOW_INTERFACE);
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(macro->name, L"Show Interface");
}

TEST_F(MacroEditorTest, AKeyOffRowIsRedAndTheRowsAfterItAreIndented)
{
    Add(*macro, CMD_TYPE_TEXT, L"down");
    Add(*macro, CMD_MACRO_BLOCK, L"KEY_OFF");
    Add(*macro, CMD_TYPE_TEXT, L"up");
    Add(*macro, CMD_PAUSE);
    macro->UpdateKeyOffFlag();
    RunEditor([&] {
        CGridListBox& list = *editor->m_CommandList;
        ASSERT_EQ(list.GetCount(), 4);
        list.SetSelection(wxNOT_FOUND);
        list.Refresh();
        list.Update();
        const wxImage shown = testsupport::GrabScreen(list.GetScreenRect());
        wxImage::AddHandler(new wxPNGHandler);
        testsupport::GrabScreen(editor->GetScreenRect()).SaveFile("macro-editor.png", wxBITMAP_TYPE_PNG);
        const int row = list.rowHeight;
        // Row 1 is red past its image; row 0's text starts at the image column's end, rows 2
        // and 3 twenty pixels further.
        EXPECT_TRUE(IsNear(testsupport::PixelAt(shown, 120, row + row / 2), 0x0000FF));
        EXPECT_TRUE(IsNear(testsupport::PixelAt(shown, 120, row / 2), 0xFFFFFF));
        EXPECT_TRUE(IsNear(testsupport::PixelAt(shown, 120, 2 * row + row / 2), 0xE2F7FF));
        // The image of an indented row sits 20 pixels right of where the others have theirs.
        EXPECT_FALSE(IsNear(testsupport::PixelAt(shown, 8, row / 2), 0xFFFFFF, 0x10));
        EXPECT_TRUE(IsNear(testsupport::PixelAt(shown, 8, 2 * row + row / 2), 0xFFFFFF, 0x10));
        EXPECT_FALSE(IsNear(testsupport::PixelAt(shown, 28, 2 * row + row / 2), 0xE2F7FF, 0x10));
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
}

TEST_F(MacroEditorTest, ControllerAndReleaseMacrosHaveNoPadOptions)
{
    constexpr int padControls[] = {IDC_LIGHT_TOUCH, IDC_SET_PAD_COLOUR, IDC_PAD_COLOUR_CODE, IDC_PAD_CHANNEL};
    macro->trigger = TRIGGER_CC_OFFSET + 7;
    macro->setPadColour = 1;
    Add(*macro, CMD_PAUSE);
    RunEditor([&] {
        for (int id : padControls)
            EXPECT_FALSE(Control(id)->IsEnabled()) << id;
        EXPECT_TRUE(Control(IDC_THRESHOLD)->IsEnabled());
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(macro->setPadColour, 0);

    macro->trigger = TRIGGER_NOTE_OFF_OFFSET + 60;
    RunEditor([&] {
        EXPECT_FALSE(Control(IDC_THRESHOLD)->IsEnabled());
        EXPECT_FALSE(Control(IDC_SET_PAD_COLOUR)->IsEnabled());
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
}

TEST_F(MacroEditorTest, TypingTwelveAsTheColourSendsOnePadColour)
{
    macro->setPadColour = 1;
    Add(*macro, CMD_PAUSE);
    // The editor's timer that sends the colour once typing stops, as seen when it fires.
    const wxTimer* sendTimer = nullptr;
    RunEditor([&] {
        editor->Bind(wxEVT_TIMER, [&](wxTimerEvent& event) {
            if (event.GetId() == TIMER_SEND_PAD_COLOUR)
                sendTimer = &event.GetTimer();
            event.Skip();
        });
        TypeInto(IDC_PAD_COLOUR_CODE, "12");
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !PadColoursSent().empty(); }));
        // Nothing more comes of the two keystrokes: every one has been typed and the timer has
        // stopped after sending.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return sendTimer && !sendTimer->IsRunning(); }));
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(PadColoursSent(), std::vector<int> {12});
    EXPECT_EQ(macro->padColourCode, 12);
}

TEST_F(MacroEditorTest, NumbersOutsideAMidiDataByteAreRefused)
{
    Add(*macro, CMD_PAUSE);
    RunEditor([&] {
        TypeInto(IDC_THRESHOLD, "200");
        wxTEST_DIALOG(
            {
                EXPECT_TRUE(testsupport::ClickButton(sim, Control(IDC_COMMAND_OK)));
            },
            ExpectMessage("Enter an integer between 0 and 127.", wxID_OK));
        EXPECT_TRUE(editor->IsModal());
        TypeInto(IDC_THRESHOLD, "127");
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(macro->threshold, 127);
}

TEST_F(MacroEditorTest, CancelBringsDeletedCommandsBackAndEscKeepsThemDeleted)
{
    for (const wchar_t* text : {L"one", L"two", L"three"})
        Add(*macro, CMD_TYPE_TEXT, text);
    const auto before = MacroFileBytes(*macro);
    auto deleteEveryRow = [&] {
        for (int left = 3; left > 0; --left) {
            ClickRow(0);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_pSelectedCommand != nullptr; }));
            ClickIn(IDC_DELETE_COMMAND);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return static_cast<int>(macro->commands.size()) == left - 1; }));
        }
        EXPECT_FALSE(Control(IDC_DELETE_COMMAND)->IsEnabled());
    };
    // The backup file cannot be written: Cancel still brings back this macro, not an old one.
    std::filesystem::create_directories(DataFolder("Temp") / "current.macro");
    RunEditor([&] {
        deleteEveryRow();
        ClickIn(IDC_COMMAND_CANCEL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(MacroFileBytes(*macro), before);

    RunEditor([&] {
        deleteEveryRow();
        sim.Char(WXK_ESCAPE);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_TRUE(macro->commands.empty());
}

TEST_F(MacroEditorTest, AnActivateWindowCommandIsDefinedInTheActivateWindowDialog)
{
    RunEditor([&] {
        // Adding the command opens the dialog at once; while it is open no pad runs a macro.
        WhenShown<CActivateWindowDlg>([&](CActivateWindowDlg& dialog) {
            EXPECT_EQ(dlg->m_bLearnMode, 1);
            auto* search = dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(dialog, IDC_ACTIVATE_SEARCH));
            // After the click has been handled whole, or its release moves the caret again.
            testsupport::EventSeen<wxMouseEvent> releases(search, wxEVT_LEFT_UP);
            ClickOn(*search);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return search->HasFocus(); }));
            ASSERT_TRUE(releases.WaitFor());
            search->SelectAll();
            sim.Text("  Notes|textedit ");
            ASSERT_TRUE(testsupport::PumpUntil([&] { return search->GetValue() == "  Notes|textedit "; }));
            ClickOn(*platform::FindTemplateControl(dialog, 1));
        });
        AddFromMenu(8, 0, CMD_ACTIVATE_WINDOW);
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    ASSERT_EQ(macro->commands.size(), 1u);
    EXPECT_EQ(macro->commands[0]->text, L"Notes|textedit");
    EXPECT_EQ(macro->commands[0]->x, 1);  // by the program's file name, as a new command starts
    EXPECT_EQ(dlg->m_bLearnMode, 0);
}

// Answers the file chooser of Run Application after reading its filters: the names in order, and
// which of the given files the chosen filter shows.
class ExpectChooserFilters : public wxExpectModalBase<wxFileDialog, ExpectChooserFilters> {
public:
    ExpectChooserFilters(std::vector<std::string>* names, std::vector<std::string> files, std::vector<bool>* shown)
        : m_names(names), m_files(std::move(files)), m_shown(shown)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        auto* chooser = GTK_FILE_CHOOSER(dialog->GetHandle());
        GSList* filters = gtk_file_chooser_list_filters(chooser);
        for (GSList* item = filters; item; item = item->next)
            m_names->push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(item->data)));
        g_slist_free(filters);
        GtkFileFilter* chosen = gtk_file_chooser_get_filter(chooser);
        for (const std::string& file : m_files) {
            GtkFileFilterInfo info {};
            info.contains = gtk_file_filter_get_needed(chosen);
            info.filename = file.c_str();
            info.display_name = file.c_str();
            m_shown->push_back(gtk_file_filter_filter(chosen, &info));
        }
        return wxID_CANCEL;
    }

private:
    std::vector<std::string>* m_names;
    std::vector<std::string> m_files;
    std::vector<bool>* m_shown;
};

TEST_F(MacroEditorTest, RunApplicationOffersProgramsFirstThenAllFiles)
{
    const std::filesystem::path program = home.Path() / "player";
    const std::filesystem::path document = home.Path() / "notes.txt";
    WriteFile(program, {'#', '!'});
    WriteFile(document, {'x'});
    std::filesystem::permissions(program, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    std::vector<std::string> names;
    std::vector<bool> shown;
    RunEditor([&] {
        AddFromMenu(6, 0, CMD_RUN_APPLICATION);
        wxTEST_DIALOG(
            {
                ClickIn(IDC_EDIT_COMMAND);
                ASSERT_TRUE(testsupport::PumpUntil([&] { return !shown.empty(); }));
            },
            ExpectChooserFilters(&names, {program.string(), document.string(), home.Path().string()}, &shown));
        ClickIn(IDC_COMMAND_CANCEL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(names, (std::vector<std::string> {"Programs", "All Files"}));
    EXPECT_EQ(shown, (std::vector<bool> {true, false, false}));
}
