// Which window the screen shows for an X window: the window manager's frame around it, or the
// window itself where nothing frames it. Stacking and what lies over what are told among these
// children of the root.
#pragma once

struct _XDisplay;

namespace platform {

// The child of the root that holds the window, the window itself among them; 0 when the
// window does not exist (the caller handles the error on its connection).
unsigned long ScreenWindowOf(_XDisplay* display, unsigned long window);

}  // namespace platform
