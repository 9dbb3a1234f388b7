// The program keeps the focus in its nest itself, whatever the window manager decides. Managers
// differ in which window they activate when a window of the nest ends (some pick the program's
// oldest window, the main window), in what they do with a click on a window that the nest blocks,
// and in which windows they minimise and bring back together. The toolkit's modal grab keeps input
// from a blocked window, but the window is still drawn active and takes the manager's keys.
//
// So: when a window of the nest ends while the program has the focus, the window now on top is
// made active; when a blocked window of the program becomes active (a click, the task bar, a
// restore, a workspace switch), or a new top comes on the screen while the window below keeps the
// focus, the top of the nest is made active instead; when one window of the nest is minimised or
// brought back, the whole nest follows, its top active. The top is activated as an application
// asks the window manager (_NET_ACTIVE_WINDOW), with the time of the change it answers. A manager
// that takes the focus away again at once gets a few answers and then no more, until something
// else happens: the program never fights it. What the manager reports of a window the program
// asked it to minimise or bring back is its answer, however late it comes, and only a change the
// program did not ask for is taken for the user's.
#pragma once

#include <gtk/gtk.h>

namespace NestFocus {

// Starts following the focus and the minimised state of the program's windows; called once a
// window joins the nest, again at no cost.
void Follow();

// A window of the nest has ended: it is off the screen and has let go of the toolkit's grab.
// `below` is the window it was opened over, null if none.
void WindowLeft(GtkWindow* below);

}  // namespace NestFocus
