// The focus stays with the top of the nest whatever the window manager does: every way out of a
// window over the macro editor gives the macro editor the focus, never the main window below it;
// a click on a blocked window leaves the focus with the top, so that the window manager's Alt+F4
// ends the top. Each window is reached from the main window, as a person reaches it. The faults
// showed under a window manager that hands the focus to a program's oldest window (xfwm4), and
// one that activates a window a modal dialog blocks when it is clicked.
#include "tests/editor/window/NestedScriptEditorFixture.h"

#include "tests/support/WindowManagerClose.h"

namespace {

// A window's own way out, given the window: a key, one of its buttons, its title bar's close.
using WayOut = std::function<void(wxTopLevelWindow&)>;

WayOut Key(const char* keys)
{
    return [keys](wxTopLevelWindow&) { EXPECT_TRUE(testsupport::Xdotool(std::string("key ") + keys)); };
}

void CloseBox(wxTopLevelWindow& window)
{
    testsupport::CloseFromTheWindowManager(&window);
}

// A point of the window that no other window of the program covers.
std::optional<wxPoint> UncoveredPoint(const wxTopLevelWindow& window, const wxTopLevelWindow& above)
{
    const wxRect rect = window.GetScreenRect();
    const wxRect over = wxRect(above.GetScreenRect()).Inflate(20);
    for (const wxPoint& point : {wxPoint(rect.x + 30, rect.GetBottom() - 30), wxPoint(rect.GetRight() - 30, rect.GetBottom() - 30),
                                 wxPoint(rect.x + 30, rect.y + 60), wxPoint(rect.GetRight() - 30, rect.y + 60)}) {
        if (!over.Contains(point))
            return point;
    }
    return std::nullopt;
}

class NestFocusTest : public NestedScriptEditorTest {
protected:
    // A click on the blocked window where the top does not cover it leaves the focus with the top
    // (a window manager may activate the clicked window first), and the window manager's Alt+F4
    // then ends the top.
    void ClickBelowThenAltF4(wxTopLevelWindow& top, wxTopLevelWindow& blocked)
    {
        const std::optional<wxPoint> point = UncoveredPoint(blocked, top);
        ASSERT_TRUE(point) << "the top covers the window below it";
        // The window manager takes a click on a window it does not focus first, and passes it on
        // to the program after it has decided on the focus: once the program has the click, what
        // the window manager did to the focus has reached it.
        const auto userTime = [] { return gdk_x11_display_get_user_time(gdk_display_get_default()); };
        const guint32 before = userTime();
        ASSERT_TRUE(testsupport::Xdotool(wxString::Format("mousemove %d %d click 1", point->x, point->y).ToStdString()));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return userTime() != before; })) << "the click never reached the program";
        EXPECT_TRUE(testsupport::PumpUntil([&] { return HasFocus(top) && !HasFocus(blocked); }))
            << "the click left the focus with " << (HasFocus(blocked) ? blocked.GetTitle() : "no window");
        EXPECT_TRUE(testsupport::Xdotool("key alt+F4"));
    }
};

}  // namespace

// Each way out of a command's editor and of the script editor: the macro editor takes the focus
// back, and the main window stays without it.
TEST_F(NestFocusTest, EveryWayOutOfAWindowOverTheMacroEditorGivesItTheFocus)
{
    Add(*macro, CMD_TYPE_TEXT, L"hello");
    Add(*macro, CMD_ACTIVATE_WINDOW, L"Editor");
    // The script editor opens on the last row.
    std::rotate(macro->commands.begin(), macro->commands.begin() + 1, macro->commands.end());
    struct Case {
        const char* what;
        int row;
        const char* title;
        WayOut out;
    };
    const auto button = [this](int id) {
        return [this, id](wxTopLevelWindow& window) { ClickOn(*platform::FindTemplateControl(window, id)); };
    };
    const Case cases[] = {
        {"the text editor's Esc", 0, "Text Editor", Key("Escape")},
        {"the text editor's Close", 0, "Text Editor", button(1)},
        {"the text editor's close box", 0, "Text Editor", CloseBox},
        {"Alt+F4 on the text editor", 0, "Text Editor", Key("alt+F4")},
        {"Activate Window's Esc", 1, "Activate Window", Key("Escape")},
        {"Activate Window's close box", 1, "Activate Window", CloseBox},
    };
    EditFromMainWindow([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            OpenAndEndCommandEditor(
                c.row,
                [&]() -> wxTopLevelWindow* {
                    wxDialog* dialog = testsupport::FindModalDialog();
                    return dialog && dialog->GetTitle() == c.title ? dialog : nullptr;
                },
                c.out);
            ExpectTopTakesInput(*editor, {window});
        }
        const std::pair<const char*, WayOut> scriptWaysOut[] = {
            {"the script editor's OK after a clean run",
             [this](wxTopLevelWindow&) {
                 ClickOn(*script->m_btnRun);
                 ASSERT_TRUE(testsupport::PumpUntil([&] { return script->m_btnOk->IsEnabled(); }, 30000));
                 ClickOn(*script->m_btnOk);
             }},
            {"the script editor's Cancel", [this](wxTopLevelWindow&) { ClickOn(*script->m_btnCancel); }},
            {"Alt+F4 on the script editor", Key("alt+F4")},
            {"the script editor's close box", CloseBox},
        };
        for (const auto& [what, out] : scriptWaysOut) {
            SCOPED_TRACE(what);
            // Afterwards the macro editor must have the focus, the main window not.
            EditScriptInMacroEditor([&] { out(*script); });
        }
        ClickIn(IDC_COMMAND_CANCEL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
}

// The macro editor's question about an empty macro, answered No: the macro editor takes the
// focus back.
TEST_F(NestFocusTest, TheMessageBoxOverTheMacroEditorGivesItTheFocus)
{
    macro->DeleteCommands();
    EditFromMainWindow([&] {
        bool answered = false;
        wxTimer driver;
        driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            GtkWidget* question = answered ? nullptr : GrabWindow();
            if (!question || !GTK_IS_MESSAGE_DIALOG(question) || !gtk_window_is_active(GTK_WINDOW(question)))
                return;
            answered = true;
            EXPECT_TRUE(testsupport::Xdotool("key Escape"));
        });
        driver.Start(50);
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return answered && WindowNest::Top() == editor; }, 60000));
        ExpectTopTakesInput(*editor, {window});
        ClickIn(IDC_COMMAND_CANCEL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
}

// A click on the main window while the top of the nest is the macro editor or the Key Input
// window of Add Macro, then Alt+F4: the top ends, and the main window takes the input again.
TEST_F(NestFocusTest, AClickOnTheBlockedMainWindowLeavesAltF4ToTheTop)
{
    EditFromMainWindow([&] {
        UncoverMainControl(IDC_EDIT);
        ClickBelowThenAltF4(*editor, *window);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); })) << "Alt+F4 did not end the macro editor";
        if (editor->IsModal())
            EndInnermostWindow();
    });
    EXPECT_TRUE(testsupport::WaitUntilReadyForInput(*window));

    bool ended = false;
    testsupport::ModalDriver keyInput("Key Input", [&](wxDialog& dialog) {
        ClickBelowThenAltF4(dialog, *window);
        ended = testsupport::PumpUntil([&] { return !dialog.IsModal(); });
        EXPECT_TRUE(ended) << "Alt+F4 did not end Key Input";
        if (!ended)
            dialog.EndModal(wxID_CANCEL);
    });
    Click(IDC_ADD_MACRO);
    ASSERT_TRUE(keyInput.WaitUntilDone());
    EXPECT_TRUE(ended);
    EXPECT_TRUE(testsupport::WaitUntilReadyForInput(*window));
    EXPECT_EQ(WindowNest::Top(), nullptr);
}
