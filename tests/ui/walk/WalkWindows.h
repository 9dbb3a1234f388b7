// Which window of the program is on top of the nest now, as the walk sees it: the window that
// takes the next action. Message boxes are the toolkit's own windows, found through the toolkit.
#pragma once

#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <string>
#include <vector>

class MainDialogWindow;

enum class WalkWindow {
    Main,
    KeyInput,
    MacroEditor,
    TextEditor,
    DefineShortcut,
    ActivateWindow,
    Capture,
    ScriptEditor,
    SliderHelper,
    SysEx,
    MessageBox,
    Menu,
    Other,
};

const char* WindowName(WalkWindow kind);

struct TopWindow {
    WalkWindow kind = WalkWindow::Main;
    wxTopLevelWindow* window = nullptr;  // null for a message box or a menu
    GtkWidget* widget = nullptr;         // the toolkit's window
    bool operator==(const TopWindow&) const = default;
};

TopWindow FindTopWindow(MainDialogWindow& main);

// The toolkit's message box that is shown, the newest one; null when none is.
GtkWidget* ShownMessageBox();
// A popup menu of the program is on the screen.
bool AMenuIsOpen();
// A popup menu of the program holds the toolkit's grab: it has the keyboard.
bool MenuHasGrab();
// The window that holds the toolkit's grab, the one all input of the program goes to; null when
// none does.
GtkWidget* GrabWindow();
// The windows of the program on the screen, for the record of a failure: each one's title, class
// and whether it is mapped, shown and active, from the bottom of the nest up.
std::string DescribeWindows(MainDialogWindow& main);
