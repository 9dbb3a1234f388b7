#include "ui/nest/WindowNest.h"

#include "ui/nest/NestFocus.h"

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <algorithm>

namespace {

// The windows run modally, in the order they opened. A window that went without telling (a
// dialog answered by a test hook never runs its loop) drops out through its weak reference.
std::vector<wxWeakRef<wxTopLevelWindow>>& Stack()
{
    static std::vector<wxWeakRef<wxTopLevelWindow>> stack;
    return stack;
}

void Push(wxTopLevelWindow* window)
{
    NestFocus::Follow();
    std::erase_if(Stack(), [](const wxWeakRef<wxTopLevelWindow>& entry) { return !entry; });
    Stack().emplace_back(window);
}

void Remove(const wxTopLevelWindow* window)
{
    std::erase_if(Stack(), [window](const wxWeakRef<wxTopLevelWindow>& entry) {
        return !entry || entry.get() == window;
    });
}

GtkWindow* GtkWindowOf(wxWindow* window)
{
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    return widget && GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
}

// The top-level window a window was opened over; null if none.
wxWindow* WindowBelow(const wxWindow* window)
{
    return window->GetParent() ? wxGetTopLevelParent(window->GetParent()) : nullptr;
}

// Every ShowModal of the program passes here: message boxes and file choosers as well as our
// own dialogs. A file chooser passes twice, through its own ShowModal and the dialog's.
class ModalDialogWatch final : public wxModalDialogHook {
public:
    ModalDialogWatch() { Register(); }

    int running = 0;  // modal loops entered and not yet left

protected:
    int Enter(wxDialog* dialog) override
    {
        ++running;
        Push(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        --running;
        Remove(dialog);
        // The window the toolkit kept the dialog above: its parent, or the window the toolkit
        // chose for a dialog without one. A message box's own window is gone by now.
        GtkWindow* gtkDialog = GtkWindowOf(dialog);
        NestFocus::WindowLeft(gtkDialog ? gtk_window_get_transient_for(gtkDialog) : GtkWindowOf(WindowBelow(dialog)));
    }
};

ModalDialogWatch g_modalDialogWatch;

}  // namespace

namespace WindowNest {

wxTopLevelWindow* Top()
{
    const auto& stack = Stack();
    for (auto entry = stack.rbegin(); entry != stack.rend(); ++entry) {
        wxTopLevelWindow* window = entry->get();
        if (window && window->IsShown() && !window->IsBeingDeleted())
            return window;
    }
    return nullptr;
}

wxWindow* ParentForNewWindow(wxWindow* fallback)
{
    wxTopLevelWindow* top = Top();
    return top ? top : fallback;
}

std::vector<wxTopLevelWindow*> Windows()
{
    std::vector<wxTopLevelWindow*> windows;
    for (const wxWeakRef<wxTopLevelWindow>& entry : Stack()) {
        if (entry && !entry->IsBeingDeleted())
            windows.push_back(entry.get());
    }
    return windows;
}

bool IsDialogRunningModally()
{
    return g_modalDialogWatch.running > 0;
}

}  // namespace WindowNest

NestedWindow::NestedWindow(wxTopLevelWindow& window) : m_window(window)
{
    wxWindow* below = window.GetParent() ? WindowBelow(&window) : WindowNest::Top();
    m_below = below;
    GtkWindow* gtkWindow = GtkWindowOf(&window);
    if (GtkWindow* gtkBelow = GtkWindowOf(below); gtkWindow && gtkBelow && gtkBelow != gtkWindow)
        gtk_window_set_transient_for(gtkWindow, gtkBelow);
    // Modal as a dialog's ShowModal makes it: the toolkit's grab sends the whole program's input
    // here, menus and accelerators included, and gives it back to the window below at the end.
    // Disabling the windows below instead would take the grab from a modal dialog among them.
    if (gtkWindow)
        gtk_window_set_modal(gtkWindow, TRUE);
    // What the window does not handle itself ends with it, as in a dialog: a key its controls
    // pass on (Esc in a text) or an event of its controls would otherwise go on to the window
    // below, which would take Esc as its own Cancel.
    window.SetExtraStyle(window.GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    Push(&window);
}

NestedWindow::~NestedWindow()
{
    // A button still held down as the window ends (Alt+F4 during a press on a tab or in the
    // text's margin) leaves the mouse with the control that took it for the press; the toolkit
    // would tell it of the loss only after the control is gone.
    for (wxWindow* captured = wxWindow::GetCapture(); captured && wxGetTopLevelParent(captured) == &m_window;
         captured = wxWindow::GetCapture())
        captured->ReleaseMouse();
    if (GtkWindow* gtkWindow = GtkWindowOf(&m_window))
        gtk_window_set_modal(gtkWindow, FALSE);
    Remove(&m_window);
    NestFocus::WindowLeft(GtkWindowOf(m_below.get()));
}
