// The Activate Window command: the desktop's windows are searched by a part of their title or
// of their program's file name (and, optionally, their class), and every window that matches
// is brought to the front in turn. The Activate Window dialog's test uses the same search.
#pragma once

#include "core/engine/MacroRunContext.h"
#include "platform/x11/WindowList.h"

// Whether the listed window matches the search. The name part is found anywhere in the title
// (or in the program's file name), ignoring case; "*" matches every window that has a title
// (or a known program). A class part after "|" must equal the window's class, ignoring case.
bool WindowMatchesSearch(const platform::WindowInfo& window, const ActivateWindowSearch& search);

// Activates the window's root when the window matches: restored (and maximised when the
// search asks for it), then brought to the front.
void ActivateWindowEnumProc(const platform::WindowInfo& window, const ActivateWindowSearch& search,
                            platform::WindowList& windows, const CStopEvent& stop);

// Runs ActivateWindowEnumProc over every window of the desktop, topmost first, so that the
// last match ends up in front; a root reached from several windows is activated once for each.
void ActivateMatchingWindows(const ActivateWindowSearch& search, platform::WindowList& windows,
                             const CStopEvent& stop);

// Brings the window to the front and gives it the focus, with a short settling wait before
// and after so that keys sent next reach it; false when the request could not be made.
bool ForceForegroundWindow(platform::WindowList& windows, platform::WindowId window, const CStopEvent& stop);
