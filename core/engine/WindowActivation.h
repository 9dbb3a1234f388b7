// The Activate Window command: the desktop's windows are searched by a part of their title or
// of their program's file name (and, optionally, their class), and every window that matches
// is brought to the front in turn. The Activate Window dialog's test uses the same search.
#pragma once

#include "core/engine/MacroRunContext.h"
#include "platform/x11/WindowList.h"

#include <string>
#include <string_view>
#include <vector>

// Lower case for every script, whatever the process's locale.
std::wstring LowerCaseText(std::wstring_view text);

// The text the search's name is looked for in: the window's title, or the file name of its
// program (empty when the program is not known).
std::wstring WindowSearchText(const platform::WindowInfo& window, int matchByProcess);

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

// The Activate Window dialog's Test: every window is handled as a run handles it, and the
// classes of the windows whose name matched are returned in order, as the windows give them.
// A search with neither a name nor a class handles no window: every new command starts empty,
// and a run of it would bring every window forward.
std::vector<std::wstring> TestActivateWindowSearch(const ActivateWindowSearch& search, platform::WindowList& windows,
                                                   const CStopEvent& stop);

// Brings the window to the front and gives it the focus, with a short settling wait before
// and after so that keys sent next reach it; false when the request could not be made.
bool ForceForegroundWindow(platform::WindowList& windows, platform::WindowId window, const CStopEvent& stop);
