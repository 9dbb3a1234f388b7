// The script editor as a person uses it: typed text, clicks on its buttons, margin and lists,
// menu keys, the window manager's close, while scripts run, pause, fail and end.
#include "editor/window/ScriptEditor.h"

#include "core/engine/Lock.h"
#include "core/engine/PadwrightDlg.h"
#include "editor/host/ScriptEditorHost.h"
#include "editor/slider/SliderHelperDlg.h"
#include "editor/tabs/MicroTab.h"
#include "editor/console/OutputWnd.h"
#include "editor/text/ScriptTextCtrl.h"
#include "platform/files/TextEncoding.h"
#include "platform/midi/VirtualMidiService.h"
#include "res/ScriptEditorTemplate.h"
#include "script/interpreter/Basic.h"
#include "tests/editor/tabs/DrawnTabs.h"
#include "tests/fakes/FakeProfile.h"
#include "tests/fakes/RecordingConsole.h"
#include "tests/fakes/UserFiles.h"
#include "tests/support/ExpectMessage.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PointerInput.h"
#include "tests/support/RefusedFiles.h"
#include "tests/support/RenderedPixels.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/ShownToolTip.h"
#include "tests/support/WindowManagerClose.h"
#include "tests/support/WxTestMain.h"
#include "ui/controls/GridListBox.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

namespace {

// The editor with what a test needs to see of it.
class TestableEditor : public CScriptEditor {
public:
    using CScriptEditor::CScriptEditor;
    using CScriptEditor::EndModal;
    bool Ended() const { return m_nModalResult != 0; }
};

std::wstring Plain(const std::wstring& line)
{
    return platform::NarrowToWide(RecordingConsole::StripColours(platform::WideToNarrow(line)));
}

class ScriptEditorTest : public testing::Test, protected UserFiles {
protected:
    // Opens the editor on the text and runs the body inside its modal loop, as soon as the
    // window is up and has the focus; returns what the editor ended with. A body that leaves
    // the editor open has it cancelled; a test that hangs is ended by a guard and fails.
    int Open(const std::wstring& text, const std::function<void()>& body, CLock* basicLock = nullptr,
             wxWindow* parent = nullptr)
    {
        TestableEditor window(parent);
        window.m_pBasic = &basic;
        window.m_pBasicLock = basicLock;
        window.m_strScript = text;
        window.m_nTriggerCode = 2060;
        editor = &window;
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ADD_FAILURE() << "the test did not end the editor in time";
            basic.Terminate();
            window.EndModal(wxID_CANCEL);
        });
        guard.StartOnce(testsupport::TimeBound(90000));
        wxTheApp->CallAfter([&] {
            if (!testsupport::WaitUntilReadyForInput(window))
                ADD_FAILURE() << "the editor did not come up";
            body();
            if (!window.Ended())
                window.EndModal(wxID_CANCEL);
        });
        const int result = window.DoModal();
        editor = nullptr;
        return result;
    }

    std::vector<std::wstring> ConsoleLines() const
    {
        std::vector<std::wstring> lines;
        for (const std::wstring& line : editor->m_pOutputWnd->GetLines())
            lines.push_back(Plain(line));
        return lines;
    }
    bool ConsoleHas(const std::wstring& text) const
    {
        const auto lines = ConsoleLines();
        return std::ranges::any_of(lines, [&](const std::wstring& line) { return line.find(text) != std::wstring::npos; });
    }

    int StopLine() const
    {
        for (int line = 0; line < editor->m_pEditCtrl->GetLineCount(); ++line) {
            if (editor->m_pEditCtrl->HasMarker(line, MARKER_STOP_LINE))
                return line;
        }
        return -1;
    }
    std::vector<int> Breakpoints() const
    {
        std::vector<int> lines;
        editor->m_pEditCtrl->GetBreakpointLines(lines);
        return lines;
    }

    // The middle of a tab of the strip as it is drawn (screen coordinates); none when it is not
    // shown.
    wxPoint TabPoint(int tab) const
    {
        const std::optional<wxPoint> point = testsupport::DrawnTabPoint(*editor->m_TabStrip, tab);
        return point ? editor->m_TabStrip->ClientToScreen(*point) : wxPoint();
    }

    // Clicks at the screen point, which lies in the target, once the pointer is over the target
    // there: a window that is still being placed takes no click meant for it.
    void ClickAt(wxWindow* target, const wxPoint& point, testsupport::Clicks clicks = testsupport::Clicks::Single)
    {
        EXPECT_TRUE(testsupport::ClickAt(sim, target, target->ScreenToClient(point), clicks))
            << "the pointer never got over " << target->GetName();
    }
    // A click through the X server, for a window that has long been up. No toolkit call, so
    // timers may use it while a run pumps.
    static void ClickThroughServer(const wxPoint& point)
    {
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        XTestFakeMotionEvent(display, -1, point.x, point.y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }
    static wxPoint CentreOf(const wxWindow* window)
    {
        const wxRect rect = window->GetScreenRect();
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }
    void Click(wxWindow* window) { ClickAt(window, CentreOf(window)); }
    // The screen point in the middle of a text line, at x pixels from the control's left.
    wxPoint TextLinePoint(int line, int x) const
    {
        CScriptTextCtrl* text = editor->m_pEditCtrl;
        const wxPoint client = text->PointFromPosition(text->PositionFromLine(line));
        return text->ClientToScreen(wxPoint(x, client.y + text->TextHeight(line) / 2));
    }
    // The screen point of a grid list row, in the given column's cell.
    static wxPoint RowPoint(CGridListBox* list, int row, int column)
    {
        list->ScrollToRow(row);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return list->IsRowVisible(row); }));
        int x = 0;
        for (int c = 0; c < column; ++c)
            x += list->columnWidth[c];
        const int top = (row - static_cast<int>(list->GetVisibleRowsBegin())) * list->rowHeight;
        return list->ClientToScreen(wxPoint(x + 10, top + list->rowHeight / 2));
    }
    static int FindRow(CGridListBox* list, const std::wstring& name, std::wstring (CGridListBox::*text)(int) const)
    {
        for (int row = 0; row < list->GetCount(); ++row) {
            if ((list->*text)(row) == name)
                return row;
        }
        return -1;
    }
    // Clicks Run and waits until that run has ended or paused.
    void RunAndWait() { RunAndWait(basic); }
    void RunAndWait(CBasic& interpreter)
    {
        constexpr int kNoRunYet = 12345;  // every run start replaces the last error record
        interpreter.m_LastError.kind = kNoRunYet;
        Click(editor->m_btnRun);
        ASSERT_TRUE(testsupport::PumpUntil(
            [&] {
                return interpreter.m_LastError.kind != kNoRunYet && !editor->IsRunInProgress() && editor->m_btnRun->IsShown();
            },
            30000));
    }

    CBasic basic;
    TestableEditor* editor = nullptr;
    wxUIActionSimulator sim;
};

TEST_F(ScriptEditorTest, ACleanRunEnablesOkAndAnyEditTakesItAway)
{
    const int result = Open(L"x = 6 * 7\nprintln \"x is \", x\n", [&] {
        EXPECT_FALSE(editor->IsOkEnabled());
        EXPECT_FALSE(editor->m_btnOk->IsEnabled());
        RunAndWait();
        EXPECT_TRUE(ConsoleHas(L">Script Started"));
        EXPECT_TRUE(ConsoleHas(L"x is 42"));
        EXPECT_TRUE(ConsoleHas(L">Script Ended OK"));
        EXPECT_TRUE(editor->m_btnOk->IsEnabled());
        EXPECT_EQ(basic.m_nMIDINote, 60) << "a release macro's note";
        EXPECT_EQ(basic.m_nMIDIValue, 100);

        // One typed character: OK goes off at the next tick of the editor's timer.
        ClickAt(editor->m_pEditCtrl, TextLinePoint(1, 200));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_pEditCtrl->HasFocus(); }));
        sim.Char('z');
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !editor->m_btnOk->IsEnabled(); }, 5000));
        {
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            wxTEST_DIALOG(editor->ProcessWindowEvent(ok), wxExpectModal<wxMessageDialog>(wxID_OK));
        }
        EXPECT_FALSE(editor->Ended()) << "a changed text is not accepted";

        // A whole new text (New, Open, an example) has not run.
        RunAndWait();
        ASSERT_TRUE(editor->m_btnOk->IsEnabled());
        editor->ReplaceScriptText(L"x = 1\n");
        EXPECT_FALSE(editor->m_btnOk->IsEnabled());

        RunAndWait();
        ASSERT_TRUE(editor->m_btnOk->IsEnabled());
        Click(editor->m_btnOk);
        testsupport::PumpUntil([&] { return editor->Ended(); }, 5000);
    });
    ASSERT_EQ(result, wxID_OK);
    EXPECT_EQ(editor, nullptr);
    CBasicTokenizer tokens;
    basic.CopyCompiledTokens(&tokens);
    EXPECT_TRUE(tokens.IsListInUse()) << "the macro gets the compile of the accepted text";
}

// The toolkit's own toolbar widget at or below a window's widget.
GtkWidget* FindGtkToolbar(GtkWidget* widget)
{
    if (widget == nullptr || GTK_IS_TOOLBAR(widget))
        return widget;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next)
        found = FindGtkToolbar(static_cast<GtkWidget*>(child->data));
    g_list_free(children);
    return found;
}

// The toolbar holds the table's buttons, follows the same enable rules as the menu, and its Run
// button runs the script as the Run command does.
TEST_F(ScriptEditorTest, TheToolbarRunsTheScriptAndFollowsTheMenuRules)
{
    Open(L"println \"from the toolbar\"\n", [&] {
        wxToolBar* toolBar = editor->GetToolBar();
        ASSERT_NE(toolBar, nullptr);
        std::vector<std::wstring> tips;
        for (const ScriptEditorToolButton& button : ScriptEditorToolButtons) {
            const wxToolBarToolBase* tool = toolBar->FindById(CommandWindowId(button.id));
            ASSERT_NE(tool, nullptr) << button.id;
            tips.push_back(tool->GetShortHelp().ToStdWstring());
        }
        EXPECT_EQ(tips.front(), L"New Script");
        EXPECT_EQ(tips.back(), L"Slider Helper");
        EXPECT_TRUE(testsupport::PumpUntil(
            [&] { return !toolBar->GetToolEnabled(CommandWindowId(ID_BUILD_STEP)); }))
            << "Step waits for a paused run";

        // Where the Run button lies, as the desktop's toolkit placed it.
        GtkWidget* bar = FindGtkToolbar(static_cast<GtkWidget*>(toolBar->GetHandle()));
        ASSERT_NE(bar, nullptr);
        const int position = toolBar->GetToolPos(CommandWindowId(ID_BUILD_RUN_SCRIPT));
        GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(bar), position);
        ASSERT_NE(item, nullptr);
        GtkAllocation button{};
        gtk_widget_get_allocation(GTK_WIDGET(item), &button);
        GtkAllocation whole{};
        gtk_widget_get_allocation(bar, &whole);
        // The toolkit finds the frame itself at a point of its tool bar.
        ClickAt(editor, toolBar->ClientToScreen(
            wxPoint(button.x - whole.x + button.width / 2, button.y - whole.y + button.height / 2)));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return ConsoleHas(L">Script Ended OK"); }, 30000));
        EXPECT_TRUE(ConsoleHas(L"from the toolbar"));
    });
}

// The window that holds the toolkit's grab, to which every click and key of the program goes.
GtkWidget* GrabWindow()
{
    GtkWidget* grab = gtk_grab_get_current();
    return grab ? gtk_widget_get_toplevel(grab) : nullptr;
}

// Opened from a modal dialog, as the macro editor opens it: the editor takes input, the dialog
// under it takes none until the editor has ended.
TEST_F(ScriptEditorTest, BehavesAsAModalDialogOverAModalDialog)
{
    wxDialog caller(nullptr, wxID_ANY, "Macro Editor", wxDefaultPosition, wxSize(300, 200));
    auto* callerButton = new wxButton(&caller, wxID_ANY, "Caller", wxPoint(20, 20), wxSize(120, 40));
    int callerClicks = 0;
    callerButton->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++callerClicks; });
    int result = 0;
    caller.CallAfter([&] {
        EXPECT_TRUE(testsupport::WaitUntilReadyForInput(caller));
        result = Open(L"x = 1\n", [&] {
            // The toolkit's grab sends every click and key of the program to the editor.
            EXPECT_EQ(GrabWindow(), editor->GetHandle());
            RunAndWait();
            EXPECT_TRUE(ConsoleHas(L">Script Ended OK")) << "the editor takes clicks";
            Click(editor->m_btnOk);
            EXPECT_TRUE(testsupport::PumpUntil([&] { return editor->Ended(); }));
        }, nullptr, &caller);
        EXPECT_EQ(GrabWindow(), caller.GetHandle());
        // The editor's window is gone from the screen once the caller has the focus again.
        EXPECT_TRUE(testsupport::WaitUntilReadyForInput(caller));
        Click(callerButton);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return callerClicks == 1; })) << "the caller takes clicks again";
        caller.EndModal(wxID_OK);
    });
    caller.ShowModal();
    EXPECT_EQ(result, wxID_OK);
}

// On the main dialog, as the macro editor opens it: its interpreter, held while the editor is
// open, and SendMIDI reaching the output port through its MIDI service.
TEST_F(ScriptEditorTest, OnTheMainDialogSendMidiReachesTheOutputPort)
{
    FakeProfile profile;
    platform::VirtualMidiService midi;
    const auto port = midi.Plug(platform::MidiDirection::Output, {"Pads Out", 1, 2, 0});
    CPadwrightDlg mainDlg(MainDialogServices{profile, midi});
    TestableEditor window(nullptr);
    window.UseMainDialog(mainDlg);
    window.m_strScript = L"SendMIDI(NOTE_ON, 1, MIDInote, 3)\n";
    window.m_nTriggerCode = 60;
    window.m_nMidiOutDevice = 0;
    editor = &window;
    wxTheApp->CallAfter([&] {
        testsupport::PumpUntil([&] { return window.IsShownOnScreen() && window.IsActive(); }, 20000);
        EXPECT_FALSE(mainDlg.m_BasicLock.try_lock()) << "no macro run while the editor is open";
        RunAndWait(mainDlg.m_Basic);
        EXPECT_TRUE(ConsoleHas(L"SendMIDI:  MSG: 144  CH: 0 Note: 60, Value: 3 (0x00033C90)"));
        window.EndModal(wxID_CANCEL);
    });
    window.DoModal();
    editor = nullptr;
    EXPECT_EQ(midi.Sent(port), std::vector<platform::SentMidiMessage>{std::uint32_t{0x00033C90}});
    EXPECT_TRUE(mainDlg.m_BasicLock.try_lock()) << "given back when the editor ends";
    mainDlg.m_BasicLock.unlock();
}

TEST_F(ScriptEditorTest, WaitsForAMacroRunThatHoldsTheInterpreter)
{
    CLock basicLock;
    basicLock.lock();  // a macro run under way when the editor opens
    basic.m_Variables["fromMacro"] = _Variable{};
    Open(L"x = 1\n", [&] {
        EXPECT_FALSE(editor->HoldsInterpreter());
        EXPECT_TRUE(ConsoleHas(L"Waiting for the running macro to end"));
        EXPECT_TRUE(testsupport::ClickButton(sim, editor->m_btnRun));
        EXPECT_FALSE(ConsoleHas(L"Script Started")) << "nothing runs on an interpreter a macro uses";
        EXPECT_EQ(basic.m_Variables.count("fromMacro"), 1u);

        basicLock.unlock();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->HoldsInterpreter(); }));
        EXPECT_FALSE(basicLock.try_lock()) << "held for as long as the editor is open";
        RunAndWait();
        EXPECT_TRUE(editor->m_btnOk->IsEnabled());
    }, &basicLock);
    EXPECT_TRUE(basicLock.try_lock()) << "given back when the editor ends";
    basicLock.unlock();
}

TEST_F(ScriptEditorTest, BreakPointStepAndContinue)
{
    Open(L"a = 1\nb = Twice(a)\nc = 3\nend\nfunction Twice(n)\n  return n * 2\n", [&] {
        EXPECT_EQ(editor->m_btnRun->GetLabelText(), "Compile & Run");
        {
            testsupport::EventSeen<wxMouseEvent> release(editor->m_pEditCtrl, wxEVT_LEFT_UP);
            ClickAt(editor->m_pEditCtrl, TextLinePoint(1, 8));
            ASSERT_TRUE(release.WaitFor());
        }
        EXPECT_TRUE(Breakpoints().empty()) << "break points need debug mode";

        ClickAt(editor->m_TabStrip, TabPoint(1));  // "Debug"
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_btnRun->GetLabelText() == "Start Debugging"; }));
        ClickAt(editor->m_pEditCtrl, TextLinePoint(1, 8));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return Breakpoints() == std::vector<int>{1}; }));

        RunAndWait();
        ASSERT_TRUE(editor->IsPaused());
        EXPECT_EQ(Plain(editor->m_pOutputWnd->GetStatusText()), L" Break Point on line: 2 ");
        EXPECT_EQ(StopLine(), 1);
        EXPECT_FALSE(editor->m_btnOk->IsEnabled());
        // The stop line in its colour on the screen, once it is painted; the picture is kept for
        // a look.
        const wxRect text = editor->m_pEditCtrl->GetScreenRect();
        const auto stopLinePixels = [&] {
            return testsupport::CountPixels(testsupport::GrabScreen(text), wxRect(0, 0, text.width, text.height), 0x7575FF);
        };
        testsupport::PumpUntil([&] { return stopLinePixels() > 100; });
        EXPECT_GT(stopLinePixels(), 100);
        const wxImage shot = testsupport::GrabScreen(editor->GetScreenRect());
        wxImage::AddHandler(new wxPNGHandler);
        EXPECT_TRUE(shot.SaveFile("script-editor-paused.png", wxBITMAP_TYPE_PNG));

        // A break point in the function, F8 goes on to it: the view shows the call's variables,
        // and the break point goes (it would stop every later call too).
        ClickAt(editor->m_pEditCtrl, TextLinePoint(5, 8));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return Breakpoints().size() == 2; }));
        sim.Char(WXK_F8);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->IsPaused() && StopLine() == 5; }));
        EXPECT_EQ(Plain(editor->m_pOutputWnd->GetStatusText()).rfind(L" Break Point on line: 6 ", 0), 0u);
        EXPECT_EQ(Breakpoints(), std::vector<int>{1});
        const int n = FindRow(editor->m_VariableList, L"n", &CGridListBox::GetRowText2);
        ASSERT_GE(n, 0) << "the view shows the function's variables";
        EXPECT_EQ(editor->m_VariableList->GetRowText3(n), L"1");

        // F11: a single step, out of the function and over its calling line.
        sim.Char(WXK_F11);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->IsPaused() && StopLine() == 2; }))
            << editor->IsPaused() << " " << StopLine();
        EXPECT_EQ(Plain(editor->m_pOutputWnd->GetStatusText()), L" Step Debug paused on line: 3 ");

        ClickAt(editor->m_TabStrip, TabPoint(5));  // "Continue..."
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_btnOk->IsEnabled(); }));
        EXPECT_EQ(editor->m_TabStrip->m_nSelected, 1);
        EXPECT_FALSE(editor->IsPaused());
        EXPECT_TRUE(ConsoleHas(L">Script Ended OK"));
        EXPECT_EQ(basic.m_Variables.at("b").iValue, 2);
        EXPECT_EQ(basic.m_Variables.at("c").iValue, 3);
        const SyntaxColor* twice = editor->m_pEditCtrl->GetSyntaxSettings().FindWordColor("Twice");
        ASSERT_NE(twice, nullptr) << "the script's functions are coloured after a clean run";
        EXPECT_EQ(twice->color, 0x02378Eu);
    });
}

TEST_F(ScriptEditorTest, APausedRunEndsWhenTheTextChangesOrOnTerminate)
{
    Open(L"a = 1\nb = 2\nc = 3\n", [&] {
        ClickAt(editor->m_TabStrip, TabPoint(1));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_btnRun->GetLabelText() == "Start Debugging"; }));
        ClickAt(editor->m_pEditCtrl, TextLinePoint(1, 8));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return Breakpoints() == std::vector<int>{1}; }));

        RunAndWait();
        ASSERT_TRUE(editor->IsPaused());
        ClickAt(editor->m_pEditCtrl, TextLinePoint(2, 200));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_pEditCtrl->HasFocus(); }));
        sim.Char('x');
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsPaused(); }));
        // Two more ticks of the editor's timer.
        testsupport::EventSeen<wxTimerEvent> ticks(editor, wxEVT_TIMER);
        ASSERT_TRUE(ticks.WaitFor(2));
        const auto lines = ConsoleLines();
        EXPECT_EQ(std::ranges::count(lines, L">Debugging Stopped "), 1);
        EXPECT_EQ(TabPoint(5), wxPoint()) << "Continue is gone";

        RunAndWait();
        ASSERT_TRUE(editor->IsPaused());
        sim.Char(WXK_F5, wxMOD_SHIFT);  // Terminate
        ASSERT_TRUE(testsupport::PumpUntil([&] { return ConsoleHas(L">Script Terminated"); }));
        EXPECT_FALSE(editor->IsPaused());
        EXPECT_EQ(editor->m_TabStrip->m_nSelected, 0) << "back on the Output tab, out of debug mode";
        EXPECT_EQ(editor->m_btnRun->GetLabelText(), "Compile & Run");
    });
}

TEST_F(ScriptEditorTest, TerminateEndsAnEndlessLoopAndTheWindowStays)
{
    Open(L"SETTIMEOUT_MS = -1\nagain:\ngoto again\n", [&] {
        // Pressed while the loop runs: a timer, since the test itself waits below the run.
        wxTimer press;
        press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (editor->IsRunInProgress() && editor->m_btnTerminate->IsShown())
                ClickThroughServer(CentreOf(editor->m_btnTerminate));
            else
                press.StartOnce(100);
        });
        press.StartOnce(300);
        RunAndWait();
        EXPECT_TRUE(ConsoleHas(L"Script has been terminated"));
        EXPECT_TRUE(ConsoleHas(L">Script terminated due to Error"));
        EXPECT_FALSE(editor->Ended());
        EXPECT_TRUE(editor->IsShown());
        EXPECT_TRUE(editor->m_btnCancel->IsEnabled());
    });
}

TEST_F(ScriptEditorTest, ClosingDuringARunOnlyStopsItTheNextCloseEndsTheEditor)
{
    const int result = Open(L"SETTIMEOUT_MS = -1\nagain:\ngoto again\n", [&] {
        wxTimer close;
        close.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (editor->IsRunInProgress())
                testsupport::CloseFromTheWindowManager(editor);
            else
                close.StartOnce(100);
        });
        close.StartOnce(300);
        RunAndWait();
        EXPECT_TRUE(ConsoleHas(L"Script has been terminated"));
        EXPECT_FALSE(editor->Ended());
        testsupport::CloseFromTheWindowManager(editor);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return editor->Ended(); }));
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST_F(ScriptEditorTest, ARuntimeErrorMarksItsLine)
{
    Open(L"x = 1\ny = 2\nthrow \"bad\"\nz = 3\n", [&] {
        RunAndWait();
        EXPECT_EQ(StopLine(), 2);
        EXPECT_EQ(editor->m_pEditCtrl->GetCurrentLine(), 2);
        EXPECT_TRUE(ConsoleHas(L">Error on line: 3"));
        EXPECT_TRUE(ConsoleHas(L">Script terminated due to Error"));
        EXPECT_FALSE(editor->m_btnOk->IsEnabled());
    });
}

TEST_F(ScriptEditorTest, VariablesViewShowsGlobalsAndLocalsAndTakesTypedAssignments)
{
    Open(L"GLB_runs = GLB_runs + 1\na = 1\nlong = \"" + std::wstring(80, L'q') + L"\"\n", [&] {
        RunAndWait();
        CGridListBox* list = editor->m_VariableList;
        const int globals = FindRow(list, L"GLobal Variables", &CGridListBox::GetRowText2);
        const int locals = FindRow(list, L"Local Variables", &CGridListBox::GetRowText2);
        const int runs = FindRow(list, L"GLB_runs", &CGridListBox::GetRowText2);
        const int a = FindRow(list, L"a", &CGridListBox::GetRowText2);
        ASSERT_TRUE(globals == 0 && runs > globals && locals > runs && a > locals) << globals << runs << locals << a;
        EXPECT_EQ(list->GetRowText3(runs), L"1");

        // A row's text is only a display: Enter on it untouched changes nothing.
        const int longRow = FindRow(list, L"long", &CGridListBox::GetRowText2);
        ClickAt(list, RowPoint(list, longRow, 3));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_AssignEdit->GetValue().StartsWith("long = \"qqq"); }));
        Click(editor->m_AssignEdit);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_AssignEdit->HasFocus(); }));
        {
            testsupport::EventSeen<wxKeyEvent> keys(editor, wxEVT_CHAR_HOOK);
            sim.Char(WXK_RETURN);
            ASSERT_TRUE(keys.WaitFor());
        }
        EXPECT_EQ(basic.m_Variables.at("long").text, std::string(80, 'q'));

        // Typed: a = 7 and Enter.
        ClickAt(list, RowPoint(list, a, 3));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_AssignEdit->GetValue() == "a = 1"; }));
        Click(editor->m_AssignEdit);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_AssignEdit->HasFocus(); }));
        sim.Char(WXK_END);
        sim.Char(WXK_BACK);
        sim.Char('7');
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return basic.m_Variables.at("a").iValue == 7; }));
        EXPECT_EQ(editor->m_VariableList->GetRowText3(FindRow(editor->m_VariableList, L"a", &CGridListBox::GetRowText2)),
                  L"7");
        EXPECT_FALSE(editor->Ended()) << "Enter in the box does not end the editor";
    });
}

TEST_F(ScriptEditorTest, ACatalogueDoubleClickInsertsTheExample)
{
    Open(L"", [&] {
        EXPECT_EQ(editor->m_pEditCtrl->GetText(), "//My Script\n");
        CGridListBox* list = editor->m_CatalogueList;
        EXPECT_EQ(list->GetCount(), 86);
        editor->m_pEditCtrl->DocumentEnd();
        const int throwRow = FindRow(list, L"throw", &CGridListBox::GetRowText1);
        ClickAt(list, RowPoint(list, throwRow, 1), testsupport::Clicks::Double);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_pEditCtrl->GetText().Contains("throw"); }));
        EXPECT_EQ(editor->m_pEditCtrl->GetText(), "//My Script\nthrow \"I had enough\"");

        // Both clicks handled: the second release comes after whatever the double click did.
        testsupport::EventSeen<wxMouseEvent> releases(list, wxEVT_LEFT_UP);
        ClickAt(list, RowPoint(list, 0, 1), testsupport::Clicks::Double);
        ASSERT_TRUE(releases.WaitFor(2));
        EXPECT_EQ(editor->m_pEditCtrl->GetText(), "//My Script\nthrow \"I had enough\"") << "a header inserts nothing";
    });
}

TEST_F(ScriptEditorTest, EveryCatalogueDescriptionReadsWholeInTheListOrInTheToolTipOfItsRow)
{
    Open(L"", [&] {
        CGridListBox* list = editor->m_CatalogueList;
        // The longer descriptions run on past the list's right edge.
        ASSERT_GT(list->columnWidth[0] + list->columnWidth[1] + list->columnWidth[2], list->GetClientSize().x);
        const int descriptionStart = list->columnWidth[0] + list->columnWidth[1] + 5;
        std::vector<int> cut;
        for (int row = 0; row < list->GetCount(); ++row) {
            const wxString description = list->GetRowText2(row);
            if (list->GetRowText1(row) == GRID_HEADER_ROW_MARK ||
                descriptionStart + list->GetTextExtent(description).x <= list->GetClientSize().x)
                continue;  // the list shows it whole
            cut.push_back(row);
            EXPECT_TRUE(list->CutTexts(row).Contains(description)) << description;
        }
        ASSERT_GT(cut.size(), 40u);

        // The pointer resting on a row shows its tool tip: on the first entry, one in the middle
        // and the last, which the list is scrolled to.
        for (const int row : {cut.front(), cut[cut.size() / 2], cut.back()}) {
            ASSERT_TRUE(testsupport::PointAt(sim, editor->m_pEditCtrl, wxPoint(20, 20)));
            ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::ShownToolTip().empty(); }));
            ASSERT_TRUE(testsupport::PointAt(sim, list, list->ScreenToClient(RowPoint(list, row, 1))));
            EXPECT_TRUE(testsupport::PumpUntil([&] { return testsupport::ShownToolTip().Contains(list->GetRowText2(row)); }))
                << list->GetRowText2(row) << " / shown: " << testsupport::ShownToolTip();
        }
    });
}

// The file and User Library commands, reached through the menu and the file chooser: golden
// bytes on disk, a save refused by the folder, the library stored only after a clean run, and
// Cancel bringing the script back exactly.
class ScriptEditorCommandsTest : public ScriptEditorTest {
protected:
    using Bytes = std::vector<std::uint8_t>;

    void SetUp() override { basic.LoadFunctionLibrary(L"Padwright", L"Scripts"); }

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
};

TEST_F(ScriptEditorCommandsTest, SaveAndOpenThroughTheChooserGiveTheGoldenBytes)
{
    const auto scripts = DataFolder("Scripts");
    std::filesystem::create_directories(scripts);
    const Bytes utf16 = {0xFF, 0xFE, '/', 0, '/', 0, 0xE4, 0, '\r', 0, '\n', 0, 'x', 0, '=', 0, '1', 0, '\r', 0, '\n', 0};
    WriteFile(scripts / "wide.script", utf16);

    Open(L"a = 1\nprintln a\n", [&] {
        const Bytes plain = {'a', ' ', '=', ' ', '1', '\r', '\n', 'p', 'r', 'i', 'n', 't', 'l', 'n', ' ', 'a', '\r', '\n'};
        wxTEST_DIALOG(Command(ID_FILE_SAVE), wxExpectModal<wxFileDialog>(Path(scripts / "plain")));
        EXPECT_EQ(ReadFile(scripts / "plain.script"), plain);
        EXPECT_FALSE(editor->m_pEditCtrl->IsModified());
        // The same name again replaces that file: the program asks first, and No keeps it.
        WriteFile(scripts / "plain.script", {'o', 'l', 'd'});
        for (const int answer : {wxID_NO, wxID_YES}) {
            wxTEST_DIALOG(Command(ID_FILE_SAVE), wxExpectModal<wxFileDialog>(Path(scripts / "plain")),
                          ExpectMessage(L"The file \"plain.script\" already exists in \"" + scripts.wstring() +
                                            L"\".\nDo you want to replace it?",
                                        answer));
            EXPECT_EQ(ReadFile(scripts / "plain.script"), answer == wxID_YES ? plain : Bytes({'o', 'l', 'd'}));
        }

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

        // A file that cannot be read is said so, with why when the editor refused it, and
        // changes nothing.
        std::filesystem::create_directory(scripts / "folder.script");
        const auto huge = testsupport::MakeSparseFile(scripts / "huge.script", 50ull << 20);
        const std::pair<std::filesystem::path, std::wstring> refused[] = {
            {scripts / "folder.script", L"it is not a regular file"},
            {huge, L"it is larger than 16 MB, far more than any such file holds"},
        };
        for (const auto& [path, why] : refused) {
            wxTEST_DIALOG(Command(ID_FILE_OPEN), wxExpectModal<wxFileDialog>(Path(path)),
                          ExpectMessage(L"The script \"" + path.wstring() + L"\" could not be read: " + why + L".",
                                        wxID_OK));
            EXPECT_EQ(Text(), L"//My Script\n");
        }
    });
}

// U+FEFF at the start of a script, after a mark or as the only one, goes through the text
// control and comes back to the file as it was read.
TEST_F(ScriptEditorCommandsTest, ALeadingFeffIsOpenedAndSavedAsItWasRead)
{
    const auto scripts = DataFolder("Scripts");
    std::filesystem::create_directories(scripts);
    struct Case {
        const char* name;
        Bytes file;
        std::wstring text;
    };
    const Case cases[] = {
        {"UTF-8, the character after a mark", {0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF, 'x', '\r', '\n'}, L"\uFEFFx\n"},
        {"UTF-8, a mark alone", {0xEF, 0xBB, 0xBF, 'x', '\r', '\n'}, L"x\n"},
        {"UTF-16, the character after the mark", {0xFF, 0xFE, 0xFF, 0xFE, 'x', 0, '\r', 0, '\n', 0}, L"\uFEFFx\n"},
    };
    Open(L"a = 1\n", [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            WriteFile(scripts / "read.script", c.file);
            wxTEST_DIALOG(Command(ID_FILE_OPEN), wxExpectModal<wxFileDialog>(Path(scripts / "read.script")));
            EXPECT_EQ(Text(), c.text);
            wxTEST_DIALOG(Command(ID_FILE_SAVE), wxExpectModal<wxFileDialog>(Path(scripts / "written.script")));
            EXPECT_EQ(ReadFile(scripts / "written.script"), c.file);
        }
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
        if (asRoot) {
            ASSERT_EQ(::seteuid(65534), 0);
        }
        wxTEST_DIALOG(Command(ID_FILE_SAVE), wxExpectModal<wxFileDialog>(Path(locked / "old.script")),
                      wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the save failure"));
        if (asRoot) {
            ASSERT_EQ(::seteuid(0), 0);
        }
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

// The text's context menu is the editor's: its third entry, Compile, runs the script.
TEST_F(ScriptEditorCommandsTest, TheTextsContextMenuCompiles)
{
    Open(L"println \"from the menu\"\n", [&] {
        bool picked = false;
        wxTimer keys;
        keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxUIActionSimulator sim;
            for (int down = 0; down < 3; ++down)
                sim.Char(WXK_DOWN);
            sim.Char(WXK_RETURN);
            picked = true;
        });
        keys.StartOnce(500);
        const wxPoint point = TextLinePoint(0, 60);
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        XTestFakeMotionEvent(display, -1, point.x, point.y, CurrentTime);
        XTestFakeButtonEvent(display, 3, True, CurrentTime);
        XTestFakeButtonEvent(display, 3, False, CurrentTime);
        XFlush(display);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return picked; }, 20000));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return ConsoleHas(L"from the menu"); }, 20000));
    });
}

// The slider helper, answered as if its width field had been changed to 70 and OK pressed.
class WidenSlider : public wxExpectModalBase<CSliderHelperDlg, WidenSlider> {
protected:
    int OnInvoked(CSliderHelperDlg* dialog) const override
    {
        dialog->m_nWidth = 70;
        dialog->BuildDefinition();
        return wxID_OK;
    }
};

// The slider helper edits the selected call in place: what stands around it stays.
TEST_F(ScriptEditorCommandsTest, TheSliderHelperReplacesOnlyTheSelectedCall)
{
    Open(L"n = DefineSlider(1,2,3,4)\nSetSliderPos(n, 50)\n", [&] {
        editor->m_pEditCtrl->SetSelection(0, editor->m_pEditCtrl->GetLineEndPosition(1));
        wxTEST_DIALOG(Command(ID_TOOLS_SLIDER_HELPER), WidenSlider());
        EXPECT_EQ(Text(), L"n = DefineSlider(1,2,70,4)\nSetSliderPos(n, 50)\n");
    });
}

// Purge forgets the globals kept between runs and leaves debug mode on the Output tab.
TEST_F(ScriptEditorCommandsTest, PurgeForgetsTheGlobals)
{
    Open(L"GLBcount = 7\n", [&] {
        Run();
        ASSERT_FALSE(basic.m_GlobalStore.empty());
        Command(ID_BUILD_DEBUG_MODE);
        ASSERT_EQ(editor->m_TabStrip->m_nSelected, 1);
        wxTEST_DIALOG(Command(ID_TOOLS_PURGE_GLOBALS), wxExpectModal<wxMessageDialog>(wxYES));
        EXPECT_TRUE(basic.m_GlobalStore.empty());
        EXPECT_EQ(editor->m_TabStrip->m_nSelected, 0);
    });
}

}  // namespace
