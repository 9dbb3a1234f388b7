// The buttons of a window's title bar, as the window manager is asked for them. Small windows
// that serve one step of the work (the trigger learner, the MIDI monitor, the recorder) are
// neither minimised nor maximised.
#pragma once

class wxTopLevelWindow;

namespace platform {

enum class TitleButtons { None, Close };

// Asks for a title bar with no minimise and no maximise button, and with a close button only
// where given, through the Motif hints (functions and decorations), which window managers read
// for the buttons and actions they offer. The window keeps its dialog type, which every window
// manager frames and focuses. Some window managers keep buttons whatever the hints say (openbox
// keeps minimise and close on every dialog): the window's close handler decides what close
// does, and a window with no owner, which nothing else would bring back, comes back at once
// when minimised; one with an owner is minimised and restored with it. Call before the window
// is shown.
void SetTitleButtons(wxTopLevelWindow& window, TitleButtons buttons);

}  // namespace platform
