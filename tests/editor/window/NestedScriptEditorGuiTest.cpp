// The script editor reached as a person reaches it: the main window, the macro's row and Edit,
// the macro editor, the Script command's Edit. Opened this way it answers its whole menu bar,
// its shortcut keys and both context menus as it does alone, it stays above the windows below
// it, a close during a run only stops the run, and leaving it gives the input back to the macro
// editor alone.
#include "tests/ui/nest/NestFixture.h"

#include "editor/console/OutputWnd.h"
#include "editor/slider/SliderHelperDlg.h"
#include "editor/tabs/MicroTab.h"
#include "editor/text/ScriptTextCtrl.h"
#include "editor/window/MacroScriptEditing.h"
#include "editor/window/ScriptEditor.h"
#include "platform/files/TextEncoding.h"
#include "res/ScriptEditorTemplate.h"
#include "res/SliderHelperDialogTemplate.h"
#include "script/interpreter/Basic.h"
#include "tests/fakes/RecordingConsole.h"
#include "tests/support/RenderedPixels.h"
#include "tests/support/WholeTexts.h"
#include "tests/support/WindowManagerClose.h"
#include "ui/macro-editor/ExternalEditors.h"

#include <X11/Xatom.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/testing.h>

#include <fstream>
#include <optional>

namespace {

CScriptEditor* FindScriptEditor()
{
    for (wxWindow* top : wxTopLevelWindows) {
        if (auto* editor = dynamic_cast<CScriptEditor*>(top); editor && editor->IsShown())
            return editor;
    }
    return nullptr;
}

// The client windows as the window manager stacks them, from the bottom up.
std::vector<Window> StackingOrder()
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<Window> windows;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False),
                           0, 1024, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success && data) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        windows.assign(ids, ids + count);
        XFree(data);
    }
    return windows;
}

Window XidOf(GtkWidget* widget)
{
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    return window ? GDK_WINDOW_XID(window) : 0;
}

// Each window above the one before it on the screen, the first lowest.
bool StackedInOrder(const std::vector<GtkWidget*>& bottomUp)
{
    const std::vector<Window> order = StackingOrder();
    std::ptrdiff_t last = -1;
    for (GtkWidget* widget : bottomUp) {
        const auto found = std::find(order.begin(), order.end(), XidOf(widget));
        if (found == order.end() || found - order.begin() <= last)
            return false;
        last = found - order.begin();
    }
    return true;
}

// The toolkit's own message box with the text, while it is shown.
GtkWidget* FindMessageBox(const char* text)
{
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* entry = windows; entry && !found; entry = entry->next) {
        auto* widget = static_cast<GtkWidget*>(entry->data);
        if (!GTK_IS_MESSAGE_DIALOG(widget) || !gtk_widget_get_mapped(widget))
            continue;
        gchar* message = nullptr;
        g_object_get(widget, "text", &message, nullptr);
        if (message && std::string(message) == text)
            found = widget;
        g_free(message);
    }
    g_list_free(windows);
    return found;
}

// A menu of the program is open on the screen. The toolkit layer tells
// nothing of it while a dialog runs modally below, so the toolkit's own windows are asked.
bool AMenuIsOpen()
{
    GList* windows = gtk_window_list_toplevels();
    bool open = false;
    for (GList* entry = windows; entry && !open; entry = entry->next) {
        auto* window = static_cast<GtkWidget*>(entry->data);
        GtkWidget* child = GTK_IS_BIN(window) ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
        open = child && GTK_IS_MENU(child) && gtk_widget_get_mapped(child);
    }
    g_list_free(windows);
    return open;
}

// The text's sideways scroll bar, when the screen shows it.
bool ShowsSidewaysBar(wxWindow& text)
{
    GtkWidget* widget = text.GetHandle();
    GtkWidget* bar = GTK_IS_SCROLLED_WINDOW(widget) ? gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(widget)) : nullptr;
    return bar && gtk_widget_get_mapped(bar);
}

// The line number margin shows the first line's number: dark ink on the margin's background.
void ExpectLineNumbers(CScriptTextCtrl& text)
{
    const int numbersLeft = text.GetMarginWidth(0);
    const int numbersWidth = text.GetMarginWidth(1);
    EXPECT_GE(numbersWidth, text.TextWidth(wxSTC_STYLE_LINENUMBER, "9"));
    const wxRect cell(numbersLeft, text.PointFromPosition(0).y, numbersWidth, text.TextHeight(0));
    uint32_t ink = 0xFFFFFF;
    EXPECT_TRUE(testsupport::PumpUntil([&] {
        const wxImage screen = testsupport::GrabScreen(wxRect(text.ClientToScreen(wxPoint(0, 0)), text.GetClientSize()));
        ink = testsupport::InkColour(screen, cell, testsupport::PixelAt(screen, cell.x + 1, cell.y + 1));
        return testsupport::IsNear(ink, 0x000000, 0x60);
    }, 5000)) << std::hex << "no number in the margin; the darkest ink is 0x" << ink;
}

std::wstring ClipboardText()
{
    wxTextDataObject data;
    if (wxTheClipboard->Open()) {
        wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
    }
    return data.GetText().ToStdWstring();
}

class NestedScriptEditorTest : public NestTest {
protected:
    void SetUp() override
    {
        NestTest::SetUp();
        SetScriptEditorRunner(RunScriptEditorForCommand);
        Add(*macro, CMD_SCRIPT, L"x = 1\n");
    }
    void TearDown() override
    {
        SetScriptEditorRunner(nullptr);
        NestTest::TearDown();
    }

    // From the main window to the script editor on the macro's Script command, with a name typed
    // into the macro editor first; the steps run inside the script editor once it takes input,
    // and their last action ends it. Afterwards `after` ends the macro editor (Cancel when none
    // is given).
    void EditScriptFromMainWindow(const std::function<void()>& steps, const std::function<void()>& after = {})
    {
        EditFromMainWindow([&] {
            TypeInto(IDC_MACRO_NAME, "Typed Name");
            EditScriptInMacroEditor(steps);
            if (after) {
                after();
                return;
            }
            ClickIn(IDC_COMMAND_CANCEL);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
        });
    }

    // From the open macro editor to the script editor: the last command's row, then Edit. The
    // steps run inside the script editor once it takes input, and their last action ends it (its
    // loop ends once they have returned). Afterwards the macro editor must take the input again
    // and still hold what was typed into it.
    void EditScriptInMacroEditor(const std::function<void()>& steps)
    {
        const wxString name = dynamic_cast<wxTextCtrl*>(Control(IDC_MACRO_NAME))->GetValue();
        bool done = false;
        wxTimer finder;
        finder.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            CScriptEditor* found = done ? nullptr : FindScriptEditor();
            if (!found || !testsupport::IsReadyForInput(*found))
                return;
            finder.Stop();
            script = found;
            ExpectTopTakesInput(*script, {editor, window});
            steps();
            done = true;
        });
        finder.Start(50);
        ClickRow(static_cast<int>(macro->commands.size()) - 1);
        ClickIn(IDC_EDIT_COMMAND);
        if (!testsupport::PumpUntil([&] { return done && !FindScriptEditor(); }, 140000)) {
            ADD_FAILURE() << "the steps did not end the script editor";
            if (CScriptEditor* left = FindScriptEditor()) {
                wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
                left->ProcessWindowEvent(cancel);
            }
            ASSERT_TRUE(testsupport::PumpUntil([&] { return !FindScriptEditor(); }));
        }
        script = nullptr;
        ExpectTopTakesInput(*editor, {window});
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(Control(IDC_MACRO_NAME))->GetValue(), name);
    }

    std::wstring Text() const { return script->GetScriptText(); }
    bool ConsoleHas(const std::wstring& text) const
    {
        for (const std::wstring& line : script->m_pOutputWnd->GetLines()) {
            if (platform::NarrowToWide(RecordingConsole::StripColours(platform::WideToNarrow(line))).find(text) != std::wstring::npos)
                return true;
        }
        return false;
    }
    // Opens a menu and, once it is on the screen, presses the keys in it. A popup menu runs a loop
    // of its own until it closes, so the keys go from a timer that loop runs too.
    void PickFromMenu(const std::function<void()>& open, const std::function<void()>& keys)
    {
        bool picked = false;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (picked || !AMenuIsOpen())
                return;
            picked = true;
            keys();
        });
        timer.Start(50);
        open();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return picked; }, 10000)) << "the menu did not open";
        ASSERT_TRUE(testsupport::PumpUntil([] { return !AMenuIsOpen(); }, 10000)) << "the menu did not close";
    }
    // A command through the menu bar's keys: Alt and the menu's letter, then the item's letter.
    void MenuPick(char menu, char item)
    {
        FocusText();
        PickFromMenu([&] { sim.Char(menu, wxMOD_ALT); }, [&] { sim.Char(item); });
    }
    // A context menu's item by position, the menu opened with a right click at the screen point.
    void ContextPick(const wxPoint& point, int downs)
    {
        PickFromMenu(
            [&] {
                ASSERT_TRUE(testsupport::Xdotool(wxString::Format("mousemove %d %d click 3", point.x, point.y).ToStdString()));
            },
            [&] {
                for (int down = 0; down < downs; ++down)
                    sim.Char(WXK_DOWN);
                sim.Char(WXK_RETURN);
            });
    }
    static wxPoint CentreOf(const wxWindow* window)
    {
        const wxRect rect = window->GetScreenRect();
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }
    // Puts the caret into the text with a click, so that keys go there.
    void FocusText()
    {
        if (script->m_pEditCtrl->HasFocus())
            return;
        ClickOn(*script->m_pEditCtrl);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return script->m_pEditCtrl->HasFocus(); }));
    }

    CScriptEditor* script = nullptr;  // while EditScriptFromMainWindow's steps run
};

// What each command does, reached by its keys, the menu bar or a context menu. A case may need a
// message box or file chooser answered on the way.
struct CommandCase {
    const char* what;
    std::function<void()> act;
    std::function<bool()> done;
    std::shared_ptr<wxModalExpectation> answer = {};
};

TEST_F(NestedScriptEditorTest, EveryMenuCommandShortcutAndContextMenuWorks)
{
    const auto folder = home.Path() / "scripts";
    std::filesystem::create_directories(folder);
    {
        std::ofstream(folder / "opened.script") << "println \"opened\"\r\n";
    }
    // xdg-open hands web addresses and, without a desktop, folders to $BROWSER.
    const auto browsed = home.Path() / "browsed";
    const auto browser = home.Path() / "browser";
    {
        std::ofstream(browser) << "#!/bin/sh\necho \"$1\" >> " << browsed.string() << "\n";
    }
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    setenv("BROWSER", browser.c_str(), 1);
    const auto browsedLines = [&] {
        std::ifstream file(browsed);
        int lines = 0;
        for (std::string line; std::getline(file, line);)
            ++lines;
        return lines;
    };
    const std::wstring loop = L"SETTIMEOUT_MS = -1\nagain:\ngoto again\n";
    const std::wstring lines = L"GLBkept = 7\nx = 2\nfor i = 1 to 40\nprintln \"line \", i\nnext i\n";
    bool slider = false;
    wxTimer terminate;
    terminate.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (script && script->IsRunInProgress())
            sim.Char(WXK_F5, wxMOD_SHIFT);
        else
            terminate.StartOnce(100);
    });

    EditScriptFromMainWindow([&] {
        CScriptTextCtrl* text = script->m_pEditCtrl;
        const auto ended = [&] { return !script->IsRunInProgress() && ConsoleHas(L"Script Ended OK"); };
        const auto key = [&](int code, int modifiers = wxMOD_NONE) {
            return [&, code, modifiers] {
                FocusText();
                sim.Char(code, modifiers);
            };
        };
        const std::vector<CommandCase> cases = {
            {"F5 runs", [&] { text->SetText(lines); key(WXK_F5)(); }, ended},
            {"Build > Run Script runs", [&] { script->m_pOutputWnd->Clear(); MenuPick('b', 'r'); }, ended},
            {"Edit > View Whitespaces", [&] { MenuPick('e', 'w'); },
             [&] { return text->GetViewWhiteSpace() != wxSTC_WS_INVISIBLE; }},
            {"Edit > Select All", [&] { MenuPick('e', 'a'); },
             [&] { return text->GetSelectionStart() == 0 && text->GetSelectionEnd() == text->GetLength(); }},
            {"Build > Debug Mode", [&] { MenuPick('b', 'd'); }, [&] { return script->m_TabStrip->m_nSelected == 1; }},
            {"F9 toggles a break point", [&] { FocusText(); text->GotoLine(1); sim.Char(WXK_F9); },
             [&] {
                 std::vector<int> points;
                 text->GetBreakpointLines(points);
                 return points == std::vector<int> {1};
             }},
            {"F5 stops at it", [&] { key(WXK_F5)(); }, [&] { return script->IsPaused() && text->GetCurrentLine() == 1; }},
            {"F11 steps", [&] { key(WXK_F11)(); }, [&] { return script->IsPaused() && text->GetCurrentLine() == 2; }},
            {"F8 continues", [&] { key(WXK_F8)(); }, [&] { return !script->IsPaused() && ended(); }},
            {"Build > Clear Break Points", [&] { MenuPick('b', 'l'); },
             [&] {
                 std::vector<int> points;
                 text->GetBreakpointLines(points);
                 return points.empty();
             }},
            {"Shift+F5 terminates", [&] {
                 text->SetText(loop);
                 // The run pumps the events while it goes: the key goes from a timer it runs.
                 terminate.StartOnce(100);
                 key(WXK_F5)();
             },
             [&] { return !script->IsRunInProgress() && ConsoleHas(L"terminated"); }},
            {"Tools > Purge Global Variables", [&] { MenuPick('t', 'p'); }, [&] { return dlg->m_Basic.m_GlobalStore.empty(); },
             std::make_shared<wxExpectModal<wxMessageDialog>>(wxYES)},
            {"Ctrl+N", key('n', wxMOD_CONTROL), [&] { return Text() == L"//My Script\n"; },
             std::make_shared<wxExpectModal<wxMessageDialog>>(wxYES)},
            {"Ctrl+O", key('o', wxMOD_CONTROL), [&] { return Text() == L"println \"opened\"\n"; },
             std::make_shared<wxExpectModal<wxFileDialog>>((folder / "opened.script").string())},
            {"Ctrl+S", key('s', wxMOD_CONTROL), [&] { return std::filesystem::exists(folder / "saved.script"); },
             std::make_shared<wxExpectModal<wxFileDialog>>((folder / "saved.script").string())},
            {"File > Examples...", [&] { text->SetText(L"x = 2\n"); MenuPick('f', 'e'); },
             [&] { return Text() == L"println \"opened\"\n"; },
             std::make_shared<wxExpectModal<wxFileDialog>>((folder / "opened.script").string())},
            {"File > On the Web", [&] { MenuPick('f', 'w'); }, [&] { return browsedLines() == 1; }},
            {"Tools > Open Save Folder", [&] { MenuPick('t', 'o'); }, [&] { return browsedLines() == 2; }},
            {"Tools > Edit User Library", [&] { MenuPick('t', 'e'); }, [&] { return script->m_btnOk->GetLabel() == "Save"; }},
            {"Cancel leaves the User Library", [&] { ClickOn(*script->m_btnCancel); },
             [&] { return script->m_btnOk->GetLabel() == "OK" && Text() == L"println \"opened\"\n"; }},
            {"Tools > Slider Helper", [&] { MenuPick('t', 's'); }, [&] { return slider; }},
            {"the text's Compile", [&] { script->m_pOutputWnd->Clear(); ContextPick(CentreOf(text), 3); }, ended},
            {"the console's Copy All", [&] { ContextPick(CentreOf(script->m_pOutputWnd), 1); },
             [&] { return ClipboardText().find(L"opened") != std::wstring::npos; }},
            {"File > Save & Exit", [&] { MenuPick('f', 'x'); }, [&] { return script->m_strScript == L"println \"opened\"\n"; }},
        };
        // The slider helper opens over the script editor and takes the input.
        wxTimer sliderDriver;
        sliderDriver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxDialog* helper = testsupport::FindModalDialog();
            if (slider || !dynamic_cast<CSliderHelperDlg*>(helper) || !HasFocus(*helper))
                return;
            ExpectTopTakesInput(*helper, {script, editor, window});
            EXPECT_TRUE(testsupport::PumpUntil([&] {
                return StackedInOrder({window->GetHandle(), editor->GetHandle(), script->GetHandle(), helper->GetHandle()});
            })) << "the slider helper is not above the script editor";
            testsupport::SaveScreenshot("nest-slider-helper.png", {0, 0, 1920, 1080});
            slider = true;
            EXPECT_TRUE(testsupport::Xdotool("key Escape"));
        });
        sliderDriver.Start(50);
        for (const CommandCase& c : cases) {
            SCOPED_TRACE(c.what);
            std::optional<wxTestingModalHook> hook;
            if (c.answer) {
                hook.emplace(__FILE__, __LINE__, c.what);
                hook->AddExpectation(*c.answer);
            }
            c.act();
            EXPECT_TRUE(testsupport::PumpUntil(c.done, 20000));
            if (hook)
                hook->CheckUnmetExpectations();
            if (&c == &cases.back())
                break;
            EXPECT_TRUE(testsupport::PumpUntil([&] { return WindowNest::Top() == script; }));
        }
    }, [&] {
        ASSERT_EQ(macro->commands.size(), 1u);
        EXPECT_EQ(macro->commands[0]->text, L"println \"opened\"\n") << "Save & Exit accepts the text";
        ClickIn(IDC_COMMAND_CANCEL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    unsetenv("BROWSER");
    EXPECT_EQ(macro->commands[0]->text, L"x = 1\n") << "Cancel of the macro editor puts the macro back";
}

// A file chooser and a message box of the script editor stay above it, and it stays above the
// windows below it once they are gone; the main window never comes over it.
TEST_F(NestedScriptEditorTest, ItsDialogsStayAboveItAndItStaysAboveTheWindowsBelow)
{
    EditScriptFromMainWindow([&] {
        const auto nestInOrder = [&](std::vector<GtkWidget*> above) {
            std::vector<GtkWidget*> order {window->GetHandle(), editor->GetHandle(), script->GetHandle()};
            order.insert(order.end(), above.begin(), above.end());
            return testsupport::PumpUntil([&] { return StackedInOrder(order); });
        };
        EXPECT_TRUE(nestInOrder({}));
        testsupport::SaveScreenshot("nest-script-editor.png", {0, 0, 1920, 1080});

        // A file chooser opens over it, and it takes the input again afterwards.
        {
            ExpectChooserOver overScript(script);
            wxTestingModalHook hook(__FILE__, __LINE__, "the Open chooser");
            hook.AddExpectation(overScript);
            FocusText();
            sim.Char('o', wxMOD_CONTROL);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return overScript.Invoked(); }));
            hook.CheckUnmetExpectations();
        }
        ExpectTopTakesInput(*script, {editor, window});
        EXPECT_TRUE(nestInOrder({}));

        // The question of New stays above it; answered No with Esc. The box runs a loop of its
        // own, so it is looked at from a timer that loop runs.
        bool asked = false;
        wxTimer questionDriver;
        questionDriver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            GtkWidget* question = asked ? nullptr : FindMessageBox("Create new empty script?");
            if (!question || !gtk_window_is_active(GTK_WINDOW(question)))
                return;
            asked = true;
            EXPECT_TRUE(nestInOrder({question}));
            EXPECT_EQ(GrabWindow(), question);
            testsupport::SaveScreenshot("nest-new-question.png", {0, 0, 1920, 1080});
            EXPECT_TRUE(testsupport::Xdotool("key Escape"));
        });
        questionDriver.Start(50);
        FocusText();
        sim.Char('n', wxMOD_CONTROL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return asked && !FindMessageBox("Create new empty script?"); }));
        EXPECT_EQ(Text(), L"x = 1\n");
        ExpectTopTakesInput(*script, {editor, window});
        EXPECT_TRUE(nestInOrder({}));
        // A click on the main window brings neither it nor anything else over the script editor.
        ExpectClickGoesNowhere(Find(IDC_EDIT), script->m_pEditCtrl);
        EXPECT_TRUE(nestInOrder({}));
        ClickOn(*script->m_btnCancel);
    });
}

// A capture from the slider helper, four windows up the nest, takes every window of the nest off
// the screen and gives each back with its loop: the slider helper takes the input again.
TEST_F(NestedScriptEditorTest, TheSliderHelpersCaptureGivesEveryWindowBack)
{
    bool captured = false;
    EditScriptFromMainWindow([&] {
        wxTimer sliderDriver;
        sliderDriver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            auto* helper = dynamic_cast<CSliderHelperDlg*>(testsupport::FindModalDialog());
            if (!helper || !HasFocus(*helper))
                return;
            sliderDriver.Stop();
            bool picked = false;
            wxTimer captureDriver;
            captureDriver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                if (picked || !testsupport::PointerIsGrabbed())
                    return;
                picked = true;
                for (wxTopLevelWindow* hidden : std::vector<wxTopLevelWindow*> {helper, script, editor, window})
                    EXPECT_FALSE(hidden->IsShown()) << hidden->GetTitle();
                EXPECT_TRUE(editor->IsModal());
                EXPECT_TRUE(helper->IsModal());
                EXPECT_TRUE(testsupport::Xdotool("key Escape"));
            });
            captureDriver.Start(50);
            ClickOn(*platform::FindTemplateControl(*helper, IDC_SLIDER_CAPTURE));
            ASSERT_TRUE(testsupport::PumpUntil([&] { return picked && helper->IsShown(); }, 30000));
            ExpectTopTakesInput(*helper, {script, editor, window});
            EXPECT_TRUE(testsupport::PumpUntil([&] {
                return StackedInOrder({window->GetHandle(), editor->GetHandle(), script->GetHandle(), helper->GetHandle()});
            })) << "the nest is not back in its order";
            captured = true;
            EXPECT_TRUE(testsupport::Xdotool("key Escape"));
        });
        sliderDriver.Start(50);
        MenuPick('t', 's');
        ASSERT_TRUE(testsupport::PumpUntil([&] { return captured && WindowNest::Top() == script; }, 60000));
        ExpectTopTakesInput(*script, {editor, window});
        ClickOn(*script->m_btnCancel);
    });
    EXPECT_TRUE(captured);
}

// Short lines need no sideways scroll bar, neither while editing nor stopped at a break point;
// a line wider than the view brings it, the bar then reaches that line's end, and it goes again
// with the line.
TEST_F(NestedScriptEditorTest, TheSidewaysScrollBarShowsOnlyForALineWiderThanTheView)
{
    EditScriptFromMainWindow([&] {
        CScriptTextCtrl& text = *script->m_pEditCtrl;
        const auto barShown = [&](bool shown) {
            return testsupport::PumpUntil([&] { return ShowsSidewaysBar(text) == shown; }, 5000);
        };
        const auto runToBreakPoint = [&] {
            FocusText();
            sim.Char(WXK_F5);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return script->IsPaused() && text.GetCurrentLine() == 1; }));
        };
        const auto continueToEnd = [&] {
            FocusText();
            sim.Char(WXK_F8);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return !script->IsPaused() && !script->IsRunInProgress(); }));
        };
        const wxString shortLines = "x = 1\nprintln x\nx = 2\n";
        text.SetText(shortLines);
        EXPECT_TRUE(barShown(false)) << "while editing";

        MenuPick('b', 'd');
        ASSERT_TRUE(testsupport::PumpUntil([&] { return script->m_TabStrip->m_nSelected == 1; }));
        FocusText();
        text.GotoLine(1);
        sim.Char(WXK_F9);
        runToBreakPoint();
        EXPECT_TRUE(barShown(false)) << "stopped at a break point";
        testsupport::KeepScreenshot(*script, "Script Editor - stopped at a break point");
        continueToEnd();

        const std::string wide(400, 'w');
        text.SetText("x = 1\nprintln \"" + wide + "\"\nx = 2\n");
        EXPECT_TRUE(barShown(true)) << "a line wider than the view";
        runToBreakPoint();
        EXPECT_TRUE(barShown(true)) << "stopped on the wide line";
        // The bar's slider as far right as it goes. (The bar is an overlay that takes no pointer
        // drag from the test's input here: the toolkit is told where the slider is let go.)
        GtkRange* bar = GTK_RANGE(gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(text.GetHandle())));
        gtk_range_set_value(bar, gtk_adjustment_get_upper(gtk_range_get_adjustment(bar)));
        int textLeft = 0;
        for (int margin = 0; margin < 3; ++margin)
            textLeft += text.GetMarginWidth(margin);
        const int lineEnd = text.GetLineEndPosition(1);
        EXPECT_TRUE(testsupport::PumpUntil([&] {
            const int x = text.PointFromPosition(lineEnd).x;
            return x > textLeft && x <= text.GetClientSize().x;
        })) << "the bar does not reach the end of the line";
        testsupport::KeepScreenshot(*script, "Script Editor - a wide line scrolled to its end");
        continueToEnd();

        text.SetText(shortLines);
        EXPECT_TRUE(barShown(false)) << "after the wide line went";
        ClickOn(*script->m_btnCancel);
    });
}

// Every session of the script editor shows its line numbers, a later one as the first: opened
// again from the same macro editor, from a macro editor opened again, and from the main window's
// Add Script, where the macro editor opens it by itself once a pad is learned.
TEST_F(NestedScriptEditorTest, EverySessionShowsItsLineNumbers)
{
    int session = 0;
    const auto checkAndCancel = [&] {
        ++session;
        SCOPED_TRACE(session);
        ExpectLineNumbers(*script->m_pEditCtrl);
        testsupport::KeepScreenshot(*script, "Script Editor - session " + std::to_string(session));
        ClickOn(*script->m_btnCancel);
    };
    EditScriptFromMainWindow(checkAndCancel, [&] {
        EditScriptInMacroEditor(checkAndCancel);
        ClickIn(IDC_COMMAND_CANCEL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EditScriptFromMainWindow(checkAndCancel);
    EXPECT_EQ(session, 3);

    testsupport::ModalDriver learn("Key Input", [&](wxDialog&) { midi.Feed(input, 0x90 | 61 << 8 | 100 << 16); });
    // The flow's windows run loops of their own inside the click: they are driven from a timer
    // those loops run, the script editor first, then the macro editor below it.
    bool added = false;
    wxTimer finder;
    finder.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!added) {
            CScriptEditor* found = FindScriptEditor();
            if (!found || !testsupport::IsReadyForInput(*found))
                return;
            added = true;
            script = found;
            checkAndCancel();
            script = nullptr;
            return;
        }
        auto* macroEditor = dynamic_cast<CCommandDlg*>(testsupport::FindModalDialog());
        if (FindScriptEditor() || !macroEditor || !testsupport::IsReadyForInput(*macroEditor))
            return;
        finder.Stop();
        ClickOn(*platform::FindTemplateControl(*macroEditor, IDC_COMMAND_CANCEL));
    });
    finder.Start(50);
    Click(IDC_ADD_SCRIPT);
    EXPECT_TRUE(learn.WaitUntilDone());
    EXPECT_TRUE(testsupport::PumpUntil([&] { return added && !testsupport::FindModalDialog(); }, 60000));
    EXPECT_EQ(session, 4);
}

// The title bar's close during a run stops the run and leaves the window; the next close ends it
// as Cancel does.
TEST_F(NestedScriptEditorTest, CloseDuringARunStopsTheRunTheNextCloseEndsTheEditor)
{
    EditScriptFromMainWindow([&] {
        script->m_pEditCtrl->SetText(L"SETTIMEOUT_MS = -1\nagain:\ngoto again\n");
        // The run pumps the events while it goes: the close comes from a timer it runs.
        bool closed = false;
        wxTimer close;
        close.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!script->IsRunInProgress())
                return;
            close.Stop();
            closed = true;
            testsupport::CloseFromTheWindowManager(script);
        });
        close.Start(100);
        ClickOn(*script->m_btnRun);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return closed && !script->IsRunInProgress(); }, 30000))
            << "the close did not stop the run";
        EXPECT_TRUE(ConsoleHas(L"Script has been terminated"));
        EXPECT_TRUE(script->IsShown());
        testsupport::CloseFromTheWindowManager(script);
    });
    EXPECT_EQ(macro->commands.back()->text, L"x = 1\n");
}

// After the script editor's Cancel the main window still takes no input while the macro editor
// is open: Remove of the device whose macro is being edited goes nowhere, and OK in the macro
// editor stores the edit into a macro that is still there.
TEST_F(NestedScriptEditorTest, AfterTheScriptEditorTheMainWindowCannotRemoveTheEditedMacro)
{
    dlg->FillDeviceLists();
    auto* devices = dynamic_cast<CGridListBox*>(Find(IDC_ACTIVE_DEVICE_LIST));
    ASSERT_NE(devices, nullptr);
    ASSERT_TRUE(testsupport::ClickAt(sim, devices, wxPoint(40, devices->rowHeight / 2)));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return devices->GetSelection() == 0; }));
    EditScriptFromMainWindow([&] { ClickOn(*script->m_btnCancel); }, [&] {
        UncoverMainControl(IDC_REMOVE);
        {
            // Any question of the main window here fails the test.
            wxTestingModalHook noDialog(__FILE__, __LINE__, "no question");
            ExpectClickGoesNowhere(Find(IDC_REMOVE), Control(IDC_MACRO_NAME));
            noDialog.CheckUnmetExpectations();
        }
        ExpectClickGoesNowhere(Find(IDC_EDIT), Control(IDC_MACRO_NAME));
        ASSERT_EQ(dlg->m_MacroSet.devices.size(), 1u);
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    ASSERT_EQ(dlg->m_MacroSet.devices.size(), 1u);
    ASSERT_EQ(device->macros.size(), 1u);
    EXPECT_EQ(device->macros[0]->name, L"Typed Name");
    EXPECT_TRUE(testsupport::WaitUntilReadyForInput(*window));
    EXPECT_EQ(WindowNest::Top(), nullptr);
}

}  // namespace
