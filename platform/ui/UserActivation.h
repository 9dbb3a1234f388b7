// Asks the window manager to put one of the program's windows in front and give it the focus for
// a user's action, as the desktop's standards ask (EWMH): an application's activation request
// with the time of the action, which the manager weighs against the focus it gave last (its
// focus-stealing prevention), and the same time as the window's last input for a window shown
// anew. A manager may still refuse; the window is shown all the same, and the manager may then
// mark it as asking for attention.
#pragma once

#include <cstdint>

class wxTopLevelWindow;

namespace platform {

// Shows the window (out of the notification area, back from minimised) and asks for it to be
// made active for the user's action at `userTime` on the display's clock; 0 stands for an action
// the display did not see (a pad, a start from a terminal), which counts as now.
void ActivateForUser(wxTopLevelWindow& window, std::uint32_t userTime);

}  // namespace platform
