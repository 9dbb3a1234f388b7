// The window nest walked as a person walks it: the main window with a pad controller and a
// macro, the macro's row and Edit, the macro editor, a command's editor and back. At each step a
// test sees which windows are shown and which one takes input.
#pragma once

#include "res/MainDialogIds.h"
#include "tests/support/ScreenDriver.h"
#include "tests/ui/macro-editor/MacroEditorFixture.h"
#include "ui/capture/CaptureWindow.h"
#include "ui/nest/WindowNest.h"

#include <gtk/gtk.h>
#include <wx/filedlg.h>
#include <wx/testing.h>

// A file chooser answered with Cancel, checked to open over the window given: a real one would
// wait long for a session bus that the test's X server does not have.
class ExpectChooserOver : public wxExpectModalBase<wxFileDialog, ExpectChooserOver> {
public:
    explicit ExpectChooserOver(const wxWindow* parent) : m_parent(parent) {}
    bool Invoked() const { return m_invoked; }

protected:
    int OnInvoked(wxFileDialog* chooser) const override
    {
        EXPECT_EQ(chooser->GetParent(), m_parent) << chooser->GetMessage();
        m_invoked = true;
        return wxID_CANCEL;
    }

private:
    const wxWindow* m_parent;
    mutable bool m_invoked = false;
};

class NestTest : public MacroEditorTest {
protected:
    // The capture window while it runs, once it holds the pointer.
    static CCaptureWindow* FindPickingCapture()
    {
        for (wxWindow* top : wxTopLevelWindows) {
            auto* capture = dynamic_cast<CCaptureWindow*>(top);
            if (capture && capture->IsModal() && capture->IsShown() && testsupport::PointerIsGrabbed())
                return capture;
        }
        return nullptr;
    }

    // Opens the macro editor from the main window (the macro's row, then Edit) and runs the steps
    // inside it once it takes input; the steps end it. A guard ends whatever a failing test left.
    void EditFromMainWindow(const std::function<void()>& steps)
    {
        dlg->FillMacroList();
        bool ended = false;
        WhenShown<CCommandDlg>([&](CCommandDlg& dialog) {
            editor = &dialog;
            steps();
            if (dialog.IsModal()) {
                ADD_FAILURE() << "the steps left the macro editor open";
                EndInnermostWindow();
            }
            ended = true;
        });
        wxTimer guard;
        StartGuard(guard, 150000);
        auto* list = dynamic_cast<CGridListBox*>(Find(IDC_MACRO_LIST));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(testsupport::ClickAt(sim, list, wxPoint(60, list->rowHeight / 2)));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return Find(IDC_EDIT)->IsEnabled(); }));
        Click(IDC_EDIT);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return ended; }, 160000));
        editor = nullptr;
    }

    // Opens the command's editor from the macro editor (its row, then Edit) and, once `find` gives
    // the window that opened and it has the focus, ends it with `end`; returns once the macro
    // editor is the top again.
    void OpenAndEndCommandEditor(int row, const std::function<wxTopLevelWindow*()>& find,
                                 const std::function<void(wxTopLevelWindow&)>& end)
    {
        bool ended = false;
        wxTimer driver;
        driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxTopLevelWindow* top = ended ? nullptr : find();
            if (!top || !HasFocus(*top))
                return;
            ended = true;
            end(*top);
        });
        driver.Start(50);
        ClickRow(row);
        ClickIn(IDC_EDIT_COMMAND);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return ended && WindowNest::Top() == editor; }, 60000));
    }

    // The window that holds the toolkit's grab: the one every click and key of the program goes to.
    static GtkWidget* GrabWindow()
    {
        GtkWidget* grab = gtk_grab_get_current();
        return grab ? gtk_widget_get_toplevel(grab) : nullptr;
    }

    // Shown, placed and with the keyboard focus, as the toolkit itself sees it: the toolkit layer
    // does not follow the focus of its file choosers.
    static bool HasFocus(wxTopLevelWindow& window)
    {
        GtkWidget* widget = window.GetHandle();
        return window.IsShownOnScreen() && widget && GTK_IS_WINDOW(widget) && gtk_window_is_active(GTK_WINDOW(widget));
    }

    // Exactly one window takes input, the top of the nest, and it has the focus; the windows
    // below are still shown and keep their loops.
    void ExpectTopTakesInput(wxTopLevelWindow& top, const std::vector<wxTopLevelWindow*>& below)
    {
        EXPECT_TRUE(testsupport::PumpUntil([&] { return HasFocus(top); })) << top.GetTitle();
        EXPECT_EQ(WindowNest::Top(), &top);
        EXPECT_EQ(GrabWindow(), top.GetHandle()) << "the toolkit's grab is not with " << top.GetTitle();
        for (wxTopLevelWindow* window : below) {
            EXPECT_TRUE(window->IsShown()) << window->GetTitle();
            EXPECT_FALSE(window->IsActive()) << window->GetTitle();
        }
        EXPECT_TRUE(editor->IsModal()) << "the macro editor's loop ended";
    }

    // A click on a control of a lower window that is not covered by the windows above: it must
    // not reach the control. A click on the top window's control sent after it arrives, so once
    // that one has been handled, the first one would have been too.
    void ExpectClickGoesNowhere(wxWindow* below, wxWindow* topControl)
    {
        testsupport::EventSeen<wxMouseEvent> belowDowns(below, wxEVT_LEFT_DOWN);
        testsupport::EventSeen<wxMouseEvent> topDowns(topControl, wxEVT_LEFT_DOWN);
        const wxRect rect = below->GetScreenRect();
        const wxPoint point(rect.x + rect.width / 2, rect.y + rect.height / 2);
        ASSERT_TRUE(testsupport::Xdotool(wxString::Format("mousemove %d %d click 1", point.x, point.y).ToStdString()));
        const wxRect topRect = topControl->GetScreenRect();
        ASSERT_TRUE(testsupport::Xdotool(wxString::Format("mousemove %d %d click 1", topRect.x + topRect.width / 2,
                                                          topRect.y + topRect.height / 2).ToStdString()));
        EXPECT_TRUE(topDowns.WaitFor());
        EXPECT_EQ(belowDowns.Count(), 0) << below->GetName() << " took a click";
    }

    // Moves the macro editor clear of the main window's control, as a person drags it aside,
    // so that a click there lands on the main window. It stays whole on the screen, and so do
    // the windows centred over it.
    void UncoverMainControl(int id)
    {
        const wxRect control = Find(id)->GetScreenRect();
        const wxRect rect = editor->GetScreenRect();
        const auto clear = [&] { return !wxRect(editor->GetScreenRect()).Inflate(40).Intersects(control); };
        if (clear())
            return;
        const int screenWidth = wxGetDisplaySize().x;
        const int x = control.GetRight() + 60 + rect.width <= screenWidth ? control.GetRight() + 60 : control.x - 60 - rect.width;
        ASSERT_GE(x, 0) << "no room beside the control";
        editor->Move(x, rect.y);
        ASSERT_TRUE(testsupport::PumpUntil(clear)) << "the macro editor could not be moved aside";
    }
};
