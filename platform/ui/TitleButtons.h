// The buttons of a window's title bar, as the window manager is asked for them. Small tool
// windows (the trigger learner, the MIDI monitor, the recorder) are neither minimised nor
// maximised.
#pragma once

class wxTopLevelWindow;

namespace platform {

enum class TitleButtons { None, Close };

// Asks for a title bar with no minimise and no maximise button, and with a close button only
// where given; the window is then a small tool window to the window manager. Some window
// managers (openbox among them) keep a close button on every window: the window's close
// handler decides what that button does. Call before the window is shown.
void SetTitleButtons(wxTopLevelWindow& window, TitleButtons buttons);

}  // namespace platform
