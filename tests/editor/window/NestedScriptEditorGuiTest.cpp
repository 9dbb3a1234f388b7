// The script editor reached as a person reaches it: the main window, the macro's row and Edit,
// the macro editor, the Script command's Edit. Opened this way it answers its whole menu bar,
// its shortcut keys and both context menus as it does alone, it stays above the windows below
// it, a close during a run only stops the run, and leaving it gives the input back to the macro
// editor alone.
#include "tests/editor/window/NestedScriptEditorFixture.h"

#include "editor/slider/SliderHelperDlg.h"
#include "editor/tabs/MicroTab.h"
#include "res/ScriptEditorTemplate.h"
#include "res/SliderHelperDialogTemplate.h"
#include "script/interpreter/Basic.h"
#include "tests/support/RenderedPixels.h"
#include "tests/support/WholeTexts.h"
#include "tests/support/WindowManagerClose.h"
#include "ui/macro-editor/ExternalEditors.h"

#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/testing.h>

#include <fstream>
#include <optional>

namespace {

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
    // The desktop's opener is the stand-in of tests/run-gui: it writes what it was asked to open
    // into this file, a line each time.
    const auto opened = home.Path() / "opened";
    setenv("PADWRIGHT_OPENED", opened.c_str(), 1);
    const auto openedLines = [&] {
        std::ifstream file(opened);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    };
    const std::string webPage = "https://www.padwright.org/vexlo-script/";
    // No run has written a file yet: the folder where scripts keep theirs.
    const std::string saveFolder = DataFolder("Files").string();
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
            {"File > On the Web", [&] { MenuPick('f', 'w'); },
             [&] { return openedLines() == std::vector<std::string> {webPage}; }},
            {"Tools > Open Save Folder", [&] { MenuPick('t', 'o'); },
             [&] { return openedLines() == std::vector<std::string> {webPage, saveFolder}; }},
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
    unsetenv("PADWRIGHT_OPENED");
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
            GtkWidget* question = asked ? nullptr : testsupport::FindMessageBox("Create new empty script?");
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
        ASSERT_TRUE(
            testsupport::PumpUntil([&] { return asked && !testsupport::FindMessageBox("Create new empty script?"); }));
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

// Alt+F4 while the mouse button is still down on a tab or in the line numbers: the control that
// took the mouse for the press lets it go as the editor goes, and the macro editor below takes
// the input again. The button comes up only after the editor has gone.
TEST_F(NestedScriptEditorTest, ClosingWhileTheMouseIsHeldDownLeavesNoControlHoldingIt)
{
    const std::function<std::pair<wxWindow*, wxPoint>()> presses[] = {
        [&] { return std::pair<wxWindow*, wxPoint>(script->m_TabStrip, {8, script->m_TabStrip->GetClientSize().y - 6}); },
        [&] {
            CScriptTextCtrl& text = *script->m_pEditCtrl;
            const wxPoint numbers(text.GetMarginWidth(0) + text.GetMarginWidth(1) / 2, text.PointFromPosition(0).y + text.TextHeight(0) / 2);
            return std::pair<wxWindow*, wxPoint>(&text, numbers);
        },
    };
    for (const auto& press : presses) {
        EditScriptFromMainWindow(
            [&] {
                const auto [control, point] = press();
                ASSERT_TRUE(testsupport::PointAt(sim, control, point));
                sim.MouseDown();
                ASSERT_TRUE(testsupport::PumpUntil([control] { return control->HasCapture(); }))
                    << control->GetName() << " did not take the mouse for the press";
                testsupport::CloseFromTheWindowManager(script);
            },
            [&] {
                sim.MouseUp();
                ClickIn(IDC_COMMAND_CANCEL);
                ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
            });
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    }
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
