// The windows of the editing surface open one above another: the main window, the macro editor,
// a command's editor, and what that opens in turn (a file chooser, the slider helper, a message).
// The nest keeps them together: the newest window opened over the others is the only one that
// takes input; it is modal in the toolkit's sense and transient for the window below it, so that
// the window manager keeps it above its owners; the windows below keep their modal loops and
// their enabled state, and the one below takes input again once it goes.
//
// A dialog run with ShowModal joins the nest by itself for as long as its loop runs; a window
// that runs a loop of its own (the script editor) joins it through a NestedWindow.
#pragma once

#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <vector>

namespace WindowNest {

// The window that takes input now: the newest window of the nest that is still shown; null when
// nothing is open above the main window.
wxTopLevelWindow* Top();

// The window a new window opens over: the top of the nest, or `fallback` (the main window) when
// nothing is open above it.
wxWindow* ParentForNewWindow(wxWindow* fallback);

// The windows of the nest that are still open, from the bottom up.
std::vector<wxTopLevelWindow*> Windows();

// A dialog (or a message box, or a file chooser) runs its modal loop now.
bool IsDialogRunningModally();

}  // namespace WindowNest

// Runs a window with a loop of its own as the top of the nest while this lives: transient for
// the window below it (its parent, else the top of the nest) and modal in the toolkit's sense.
// No key or event of the window passes on to the window below it, then or later, and no control
// of it keeps the mouse once it ends.
class NestedWindow {
public:
    explicit NestedWindow(wxTopLevelWindow& window);
    ~NestedWindow();
    NestedWindow(const NestedWindow&) = delete;
    NestedWindow& operator=(const NestedWindow&) = delete;

private:
    wxTopLevelWindow& m_window;
    wxWeakRef<wxWindow> m_below;  // the window it opened over, which takes the focus back
};
