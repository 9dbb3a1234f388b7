// What the window manager is told a top-level window is, where the toolkit's own word would
// mislead it.
#pragma once

class wxTopLevelWindow;

namespace platform {

// Tells the window manager that the window stands on its own: a normal window, not a dialog.
// The toolkit makes every dialog a dialog to the window manager, and a dialog without an owner
// counts as the dialog of all the program's windows: metacity keeps it above them, the main
// window above the macro editor it opened. Call before the window is shown.
void MarkAsStandAlone(wxTopLevelWindow& window);

}  // namespace platform
