// The script editor reached as a person reaches it: the main window, the macro's row and Edit,
// the macro editor, the Script command's Edit; and what a test asks of the windows on the way.
#pragma once

#include "tests/ui/nest/NestFixture.h"

#include "editor/console/OutputWnd.h"
#include "editor/text/ScriptTextCtrl.h"
#include "editor/window/MacroScriptEditing.h"
#include "editor/window/ScriptEditor.h"
#include "platform/files/TextEncoding.h"
#include "tests/fakes/RecordingConsole.h"
#include "tests/support/ToolkitMessageBox.h"
#include "tests/support/WindowsInFront.h"

#include <gdk/gdkx.h>
#include <wx/button.h>

#include <algorithm>
#include <string>
#include <vector>

inline CScriptEditor* FindScriptEditor()
{
    for (wxWindow* top : wxTopLevelWindows) {
        if (auto* editor = dynamic_cast<CScriptEditor*>(top); editor && editor->IsShown())
            return editor;
    }
    return nullptr;
}

// The client windows as the window manager stacks them, from the bottom up.
inline std::vector<Window> StackingOrder()
{
    return testsupport::RootWindows(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), "_NET_CLIENT_LIST_STACKING");
}

inline Window XidOf(GtkWidget* widget)
{
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    return window ? GDK_WINDOW_XID(window) : 0;
}

// Each window above the one before it on the screen, the first lowest.
inline bool StackedInOrder(const std::vector<GtkWidget*>& bottomUp)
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

// A menu of the program is open on the screen. The toolkit layer tells
// nothing of it while a dialog runs modally below, so the toolkit's own windows are asked.
inline bool AMenuIsOpen()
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
