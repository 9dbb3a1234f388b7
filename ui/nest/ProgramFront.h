// Brings the program back to the front for a user's action (the notification area's Show, a
// later start, a pad's Show Interface): the main window out of the notification area or back from
// minimised, with every window of the program that the user minimised alone (some window managers
// give the MIDI monitor a minimise button whatever it asks for, and it has no task-bar entry to
// come back by), and the window that takes input active: the top of the nest, or the main window.
// A window manager that refuses the focus (its focus-stealing prevention) still shows them.
#pragma once

#include <cstdint>

class wxTopLevelWindow;

namespace ProgramFront {

// For the user's action at `userTime` (see platform::ActivateForUser).
void Bring(wxTopLevelWindow& mainWindow, std::uint32_t userTime);

// Whether a window of the program other than `window` is on the screen but minimised.
bool OtherWindowMinimised(const wxTopLevelWindow& window);

}  // namespace ProgramFront
