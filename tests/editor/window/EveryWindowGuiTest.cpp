// Every window of the program, reached as a person reaches it, at the font and resolution the
// desktop gives (CTest runs this program again on small and large screens with a panel at the
// top, at the default font and with GDK_DPI_SCALE=1.5): each text shows whole, each button shows
// whole where it can be clicked, each window lies within the work area of its owner's screen and
// shows the program's icon in its title bar, however deep it is nested.
// A screenshot of each window lands in the build folder
// (screenshots/<screen>-area-<work area>-scale-<scale>/<window>.png).
#include "tests/ui/macro-editor/MacroEditorFixture.h"

#include "editor/slider/SliderHelperDlg.h"
#include "editor/text/ScriptTextCtrl.h"
#include "editor/window/MacroScriptEditing.h"
#include "editor/window/ScriptEditor.h"
#include "platform/ui/DialogUnits.h"
#include "res/KeyInputDialogTemplate.h"
#include "res/RecordingDialogTemplate.h"
#include "res/ScriptEditorTemplate.h"
#include "tests/support/FrameShownWhole.h"
#include "tests/support/RenderedPixels.h"
#include "tests/support/ShownIcon.h"
#include "tests/support/ToolkitMessageBox.h"
#include "tests/support/WholeTexts.h"
#include "tests/support/WindowManagerCaughtUp.h"
#include "tests/support/WindowProperties.h"
#include "ui/controls/GridListBox.h"
#include "ui/dialogs/ActivateWindowDlg.h"
#include "ui/dialogs/MonitorDlg.h"
#include "ui/dialogs/SimpleKeyDlg.h"
#include "ui/main/RecordingDlg.h"

#include <wx/checkbox.h>
#include <wx/menu.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace {

template <class Window>
Window* FindShown()
{
    for (wxWindow* top : wxTopLevelWindows) {
        if (auto* window = dynamic_cast<Window*>(top); window && window->IsShownOnScreen())
            return window;
    }
    return nullptr;
}

// Shown and placed by the window manager, active or not (tool windows are shown without
// activation).
bool WaitUntilPlaced(wxTopLevelWindow& window)
{
    return testsupport::PumpUntil([&] { return window.IsShownOnScreen() && window.GetScreenRect().width > 0; });
}

// How many items of the menu carry an image, and how many of those images show.
std::pair<int, int> MenuImages(const wxMenu& menu)
{
    int withImage = 0, shown = 0;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        GtkWidget* widget = item->GetMenuItem();
        if (!item->GetBitmap().IsOk() || !GTK_IS_IMAGE_MENU_ITEM(widget))
            continue;
        ++withImage;
        GtkWidget* image = gtk_image_menu_item_get_image(GTK_IMAGE_MENU_ITEM(widget));
        shown += image && gtk_widget_get_mapped(image);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    return {withImage, shown};
}

// A small window's title bar, as every window manager frames it and gives it the focus: a dialog
// or a normal window, never a type some of them leave bare (metacity gives a toolbar no frame and
// no focus), that asks through the Motif hints for neither minimise nor maximise, and for a close
// button only where the window has one.
void ExpectTitleButtons(wxTopLevelWindow& window, const std::string& name, bool close)
{
    // The Motif hints' flags, functions and decorations.
    constexpr unsigned long kFunctionsGiven = 1, kDecorationsGiven = 2;
    constexpr unsigned long kFunctionAll = 1, kFunctionMinimise = 8, kFunctionMaximise = 16, kFunctionClose = 32;
    constexpr unsigned long kDecorationAll = 1, kDecorationMinimise = 32, kDecorationMaximise = 64;

    std::set<std::string> actions;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !(actions = testsupport::AllowedActions(window)).empty(); }))
        << name;
    const std::set<std::string> type = testsupport::AtomNames(window, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_");
    EXPECT_TRUE(type == std::set<std::string> {"DIALOG"} || type == std::set<std::string> {"NORMAL"}) << name;
    const std::vector<unsigned long> frame = testsupport::PropertyItems(window, "_NET_FRAME_EXTENTS");
    EXPECT_TRUE(frame.size() == 4 && frame[2] > 0) << name << " has no title bar";
    const std::vector<unsigned long> motif = testsupport::PropertyItems(window, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u) << name;
    EXPECT_EQ(motif[0] & (kFunctionsGiven | kDecorationsGiven), kFunctionsGiven | kDecorationsGiven) << name;
    EXPECT_EQ(motif[1] & (kFunctionAll | kFunctionMinimise | kFunctionMaximise), 0u) << name;
    EXPECT_EQ(motif[2] & (kDecorationAll | kDecorationMinimise | kDecorationMaximise), 0u) << name;
    EXPECT_EQ((motif[1] & kFunctionClose) != 0, close) << name;
    EXPECT_FALSE(actions.contains("MAXIMIZE_HORZ")) << name;
    if (close) {
        EXPECT_TRUE(actions.contains("CLOSE")) << name;
    }
}

// The window's texts show whole and its title bar shows the program's icon.
void ExpectWindowLooksRight(wxTopLevelWindow& window, const std::string& name)
{
    testsupport::ExpectWholeTexts(window, name);
    testsupport::ExpectProgramIcon(window.GetHandle(), name);
}

class EveryWindow : public MacroEditorTest {
protected:
    void StrikePad(int note) { midi.Feed(input, static_cast<std::uint32_t>(0x90 | note << 8 | 100 << 16)); }

    // Adds a command of the kind from the Add Command menu and checks the editor showing it.
    void AddAndCheck(int item, int subItem, int kind, const std::string& name)
    {
        AddFromMenu(item, subItem, kind);
        testsupport::ExpectWholeTexts(*editor, "Macro - " + name);
    }

    // Once the text editor shows, checks it, types the text and closes it.
    void CheckAndFillTextEditor(const std::string& name, const char* text)
    {
        WhenShown<CEditorDlg>([this, name, text](CEditorDlg& textEditor) {
            ExpectWindowLooksRight(textEditor, name);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return textEditor.m_Edit->HasFocus(); }));
            sim.Text(text);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return textEditor.m_Edit->GetText() == text; }));
            ClickOn(*platform::FindTemplateControl(textEditor, 1));
        });
    }

    // Where the window manager still offers to minimise a small window (openbox keeps the button
    // whatever the hints say), minimising it leaves it within reach: a window without an owner
    // comes back at once, and one with an owner comes back as the tray restores the main window
    // (openbox minimises the owner along). Minimised through the request a task bar sends, which
    // openbox serves as its button.
    void ExpectMinimisingKeepsItWithinReach(wxTopLevelWindow& window, const std::string& name)
    {
        if (!testsupport::AllowedActions(window).contains("MINIMIZE"))
            return;
        int minimised = 0;
        const auto count = [&](wxIconizeEvent& event) {
            minimised += event.IsIconized();
            event.Skip();
        };
        window.Bind(wxEVT_ICONIZE, count);
        gtk_window_iconify(GTK_WINDOW(window.GetHandle()));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return minimised > 0; })) << name << " was not minimised";
        if (gtk_window_get_transient_for(GTK_WINDOW(window.GetHandle())))
            dlg->OnTrayShow();
        EXPECT_TRUE(testsupport::PumpUntil([&] {
            return window.IsShownOnScreen() && !window.IsIconized() && testsupport::FrameShownWhole(window);
        })) << name << " stayed minimised";
        window.Unbind(wxEVT_ICONIZE, count);
    }

    // Runs the dialog that the click opens, checks it and ends it with the button.
    void CheckModal(const wxString& title, const std::string& name, int openedBy, int endButton)
    {
        testsupport::ModalDriver driver(title, [&](wxDialog& dialog) {
            ExpectWindowLooksRight(dialog, name);
            ClickOn(*platform::FindTemplateControl(dialog, endButton));
        });
        Click(openedBy);
        EXPECT_TRUE(driver.WaitUntilDone()) << name;
    }
};

TEST_F(EveryWindow, TheMainWindowAndTheWindowsItOpens)
{
    ExpectWindowLooksRight(*window, "Padwright");

    // The window's own menu, on its background, holds the About box.
    testsupport::ModalDriver about("About Padwright", [&](wxDialog& dialog) {
        ExpectWindowLooksRight(dialog, "About Padwright");
        ClickOn(*platform::FindTemplateControl(dialog, 1));
    });
    PickFromPopupMenu(window->ClientToScreen({platform::DialogXToPixels(200), platform::DialogYToPixels(237)}), 1);
    EXPECT_TRUE(about.WaitUntilDone());

    CheckModal("Send SysEx", "Send SysEx", IDC_SYSEX, 2);
    testsupport::ModalDriver keyInput("Key Input", [&](wxDialog& dialog) {
        ExpectWindowLooksRight(dialog, "Key Input");
        ExpectTitleButtons(dialog, "Key Input", true);
        ExpectMinimisingKeepsItWithinReach(dialog, "Key Input");
        EXPECT_TRUE(testsupport::PumpUntil([&] { return dialog.IsActive(); })) << "Key Input has no focus";
        ClickOn(*platform::FindTemplateControl(dialog, IDC_KEY_INPUT_CANCEL));
    });
    Click(IDC_ADD_MACRO);
    EXPECT_TRUE(keyInput.WaitUntilDone());

    // The recorder's window, from Add Recording once a pad is struck. It has no close button of
    // its own: where the window manager closes it all the same, the recording stops as with Stop,
    // rather than going on with nothing on the screen to show it (kwin_x11 keeps it open).
    testsupport::ModalDriver learn("Key Input", [&](wxDialog&) { StrikePad(70); });
    Click(IDC_ADD_RECORDING);
    ASSERT_TRUE(learn.WaitUntilDone());
    CRecordingDlg* recording = nullptr;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return (recording = FindShown<CRecordingDlg>()) != nullptr; }));
    ASSERT_TRUE(WaitUntilPlaced(*recording));
    ExpectWindowLooksRight(*recording, "Recording");
    ExpectTitleButtons(*recording, "Recording", false);
    ExpectMinimisingKeepsItWithinReach(*recording, "Recording");
    bool closeAsked = false;
    recording->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        closeAsked = true;
        event.Skip();
    });
    testsupport::CloseFromTheWindowManager(recording);
    ASSERT_TRUE(testsupport::WindowManagerCaughtUp());
    if (closeAsked) {
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !dlg->m_pRecordingDlg; })) << "the recording went on";
    }
    if (dlg->m_pRecordingDlg) {
        ClickOn(*platform::FindTemplateControl(*recording, IDC_RECORDING_STOP));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !dlg->m_pRecordingDlg; }));
    }

    // The monitor opens beside the main window: with the main window at the right edge of the
    // screen, it must still lie on the screen.
    const wxRect area = testsupport::OwnersWorkArea(*window);
    const wxRect placed = window->GetScreenRect();
    window->Move(area.GetRight() + 1 - placed.width, placed.y);
    // The toolkit reports the position asked for at once, while the window, and the button a
    // click is aimed at, still lie where they were until the window manager has moved them: the
    // window is there once its client area lies within its frame's borders of that position.
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        const wxRect frame = window->GetScreenRect();
        const wxPoint client = window->ClientToScreen(wxPoint(0, 0));
        return frame.GetRight() >= area.GetRight() - 40 && client.x >= frame.x && client.x - frame.x < 16 &&
               client.y >= frame.y && client.y - frame.y < 64;
    }));
    Click(IDC_MONITOR);
    CMonitorDlg* monitor = nullptr;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return (monitor = FindShown<CMonitorDlg>()) != nullptr; }));
    ASSERT_TRUE(WaitUntilPlaced(*monitor));
    ExpectWindowLooksRight(*monitor, "Monitor");
    if (area.width >= window->GetScreenRect().width + monitor->GetScreenRect().width + 8) {
        EXPECT_FALSE(monitor->GetScreenRect().Intersects(window->GetScreenRect())) << "the monitor covers the main window";
    }
    ExpectTitleButtons(*monitor, "Monitor", true);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return monitor->IsActive(); })) << "the monitor has no focus";
    ExpectMinimisingKeepsItWithinReach(*monitor, "Monitor");
    Click(IDC_MONITOR);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !FindShown<CMonitorDlg>(); }));
}

TEST_F(EveryWindow, TheMacroEditorWithEveryKindAndTheEditorsItOpens)
{
    RunEditor([&] {
        ExpectWindowLooksRight(*editor, "Macro");

        // Check boxes and the command list's columns grow with the font: the box of each check
        // box as the theme lays it out, and no empty column at the list's right.
        const int box = std::lround(12 * platform::DisplayScale());
        for (wxWindow* child : editor->GetChildren()) {
            if (auto* check = dynamic_cast<wxCheckBox*>(child); check && check->IsShown()) {
                auto* button = static_cast<GtkWidget*>(check->GetHandle());
                int whole = 0, text = 0;
                gtk_widget_get_preferred_width(button, nullptr, &whole);
                gtk_widget_get_preferred_width(gtk_bin_get_child(GTK_BIN(button)), nullptr, &text);
                EXPECT_GE(whole - text, box) << check->GetLabel();
            }
        }
        const CGridListBox& commands = *editor->m_CommandList;
        EXPECT_GE(commands.columnWidth[0] + commands.columnWidth[1], commands.GetClientSize().x);

        // The Add Command menu shows the image of each kind beside its entry.
        {
            MenuOpenWatch opened;
            std::pair<int, int> images;
            bool looked = false;
            wxTimer look;
            look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                // Once the menu is on the screen.
                if (looked || !opened.menu || !gtk_widget_get_mapped(opened.menu->GetMenuItems().front()->GetMenuItem()))
                    return;
                images = MenuImages(*opened.menu);
                looked = true;
                sim.Char(WXK_ESCAPE);
            });
            look.Start(50);
            ClickIn(IDC_ADD_COMMAND);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return looked; }));
            look.Stop();
            EXPECT_GT(images.first, 5);
            EXPECT_EQ(images.second, images.first);
        }
        WhenShown<CSimpleKeyDlg>([&](CSimpleKeyDlg& shortcut) {
            ExpectWindowLooksRight(shortcut, "Define Shortcut");
            ClickOn(*platform::FindTemplateControl(shortcut, 2));
        });
        AddAndCheck(1, 0, CMD_KEYBOARD_SHORTCUT, "Keyboard Shortcut");
        AddAndCheck(2, 0, CMD_PAUSE, "Pause");
        AddAndCheck(3, 0, CMD_MOUSE_CLICK, "Mouse Click");
        AddAndCheck(4, 0, CMD_MATCH_AND_CLICK, "Match and Click");
        CheckAndFillTextEditor("Text Editor", "Hello");
        AddAndCheck(5, 0, CMD_TYPE_TEXT, "Type Text");
        AddAndCheck(6, 0, CMD_RUN_APPLICATION, "Run Application");
        AddFromMenu(7, 0, CMD_OPEN_PAGE_OR_FOLDER);
        bool closed = false;
        WhenShown<CEditorDlg>([&](CEditorDlg& textEditor) {
            ClickOn(*platform::FindTemplateControl(textEditor, 1));
            closed = true;
        });
        ClickIn(IDC_EDIT_COMMAND);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return closed && !FindShown<CEditorDlg>(); }));
        testsupport::ExpectWholeTexts(*editor, "Macro - Open Web Page or Folder");
        WhenShown<CActivateWindowDlg>([&](CActivateWindowDlg& dialog) {
            ExpectWindowLooksRight(dialog, "Activate Window");
            // The two lines that join Test to the result list show, dark on the dialog.
            const wxImage screen = testsupport::GrabScreen(dialog.GetScreenRect());
            int lines = 0;
            for (wxWindow* child : dialog.GetChildren()) {
                const wxRect rect = child->GetRect();
                if (std::min(rect.width, rect.height) > 3)
                    continue;
                ++lines;
                const wxPoint middle = child->GetScreenRect().GetTopLeft() - dialog.GetScreenRect().GetTopLeft() +
                                       wxPoint(rect.width / 2, rect.height / 2);
                EXPECT_EQ(testsupport::PixelAt(screen, middle.x, middle.y), 0u) << "line " << lines;
            }
            EXPECT_EQ(lines, 2);
            ClickOn(*platform::FindTemplateControl(dialog, 2));
        });
        AddAndCheck(8, 0, CMD_ACTIVATE_WINDOW, "Activate Window");
        AddAndCheck(9, 0, CMD_SWAP_MACRO_SET, "Swap Macro Set");
        CheckAndFillTextEditor("Macro Block Label", "intro");
        AddAndCheck(10, 2, CMD_MACRO_BLOCK, "Macro Block");
        ClickIn(IDC_COMMAND_CANCEL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
}

TEST_F(EveryWindow, TheScriptEditorAndTheSliderHelper)
{
    SetScriptEditorRunner(RunScriptEditorForCommand);
    bool checked = false;
    wxTimer scriptEditor;
    scriptEditor.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        CScriptEditor* shown = FindShown<CScriptEditor>();
        if (!shown || checked || !testsupport::IsReadyForInput(*shown))
            return;
        checked = true;
        scriptEditor.Stop();
        ExpectWindowLooksRight(*shown, "Script Editor");

        // The catalogue shows every description and example whole and scrolls sideways to them.
        auto& catalogue = *dynamic_cast<CGridListBox*>(platform::FindTemplateControl(*shown, IDC_CATALOGUE_LIST));
        int columnsWidth = 0;
        for (int column = 0; column < catalogue.columnCount; ++column)
            columnsWidth += catalogue.columnWidth[column];
        for (int row = 0; row < catalogue.GetCount(); ++row) {
            if (catalogue.GetRowText1(row) == GRID_HEADER_ROW_MARK)
                continue;
            const std::wstring example = catalogue.GetRowText3(row);
            EXPECT_LT(catalogue.GetTextExtent(catalogue.GetRowText2(row)).x, catalogue.columnWidth[2]) << row;
            EXPECT_LT(catalogue.GetTextExtent(example.substr(0, example.find_first_of(L"\r\n"))).x,
                      catalogue.columnWidth[3])
                << row;
        }
        wxScrollWinEvent toTheEnd(wxEVT_SCROLLWIN_BOTTOM, 0, wxHORIZONTAL);
        catalogue.GetEventHandler()->ProcessEvent(toTheEnd);
        EXPECT_GE(catalogue.GetSidewaysScroll() + catalogue.GetClientSize().x, columnsWidth);
        testsupport::KeepScreenshot(*shown, "Script Editor - catalogue scrolled");
        testsupport::ModalDriver slider("Slider Helper", [&](wxDialog& dialog) {
            ExpectWindowLooksRight(dialog, "Slider Helper");
            ClickOn(*platform::FindTemplateControl(dialog, 2));
        });
        wxCommandEvent command(wxEVT_MENU, CommandWindowId(ID_TOOLS_SLIDER_HELPER));
        command.SetEventObject(shown);
        shown->ProcessWindowEvent(command);
        EXPECT_TRUE(slider.WaitUntilDone());

        // A message box of the script editor, with Ctrl+N's question, answered No with Esc. The
        // box runs a loop of its own, so it is looked at from a timer that loop runs.
        bool asked = false;
        wxTimer question;
        question.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            GtkWidget* box = asked ? nullptr : testsupport::FindMessageBox("Create new empty script?");
            if (!box || !gtk_window_is_active(GTK_WINDOW(box)))
                return;
            asked = true;
            testsupport::ExpectProgramIcon(box, "The question of New");
            sim.Char(WXK_ESCAPE);
        });
        question.Start(50);
        ClickOn(*shown->m_pEditCtrl);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return shown->m_pEditCtrl->HasFocus(); }));
        sim.Char('n', wxMOD_CONTROL);
        ASSERT_TRUE(
            testsupport::PumpUntil([&] { return asked && !testsupport::FindMessageBox("Create new empty script?"); }));
        shown->Close();
    });
    scriptEditor.Start(50);
    RunEditor(
        [&] {
            ASSERT_TRUE(checked);
            ClickIn(IDC_COMMAND_CANCEL);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
        },
        true);
    SetScriptEditorRunner(nullptr);
}

}  // namespace
