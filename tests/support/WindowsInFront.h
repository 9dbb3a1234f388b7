// Which window is in front and active, as the window manager and the X server tell it, for
// windows of any program (the program under test may run in a process of its own), and a
// person's click into a window where another one does not cover it. Include after the test
// framework: Xlib's macros would rename parts of it.
#pragma once

#include "platform/x11/ScreenWindow.h"
#include "tests/support/WxTestMain.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <wx/gdicmn.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

// The windows a window property of the root window lists (_NET_CLIENT_LIST; _NET_ACTIVE_WINDOW:
// the active one first).
inline std::vector<Window> RootWindows(Display* display, const char* property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<Window> windows;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, property, False), 0, 4096, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        windows.assign(ids, ids + count);
    }
    if (data)
        XFree(data);
    return windows;
}

// Minimised, as the window manager tells the window (its WM_STATE is Iconic).
inline bool IsMinimisedOnScreen(Display* display, Window window)
{
    const Atom state = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    if (XGetWindowProperty(display, window, state, 0, 2, False, state, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count >= 1)
        iconic = *reinterpret_cast<const unsigned long*>(data) == IconicState;
    if (data)
        XFree(data);
    return iconic;
}

// The window the window manager manages with that title; 0 when none.
inline Window ManagedWindow(Display* display, const std::string& title)
{
    for (const Window window : RootWindows(display, "_NET_CLIENT_LIST")) {
        char* name = nullptr;
        const bool found = XFetchName(display, window, &name) && name && name == title;
        if (name)
            XFree(name);
        if (found)
            return window;
    }
    return 0;
}

inline bool IsOnScreen(Display* display, Window window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Whether the window's frame lies above the other's, or the other is not on the screen, as the X
// server stacks them (icewm leaves _NET_CLIENT_LIST_STACKING behind).
inline bool IsAbove(Display* display, Window window, Window other)
{
    if (!IsOnScreen(display, other))
        return true;
    const Window frame = platform::ScreenWindowOf(display, window);
    const Window otherFrame = platform::ScreenWindowOf(display, other);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!frame || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    // From the bottom up.
    const std::vector<Window> stacking(children, children + count);
    if (children)
        XFree(children);
    const auto above = std::ranges::find(stacking, frame);
    return above != stacking.end() && std::find(above, stacking.end(), otherFrame) == stacking.end();
}

// Active, on the screen above the other window and not minimised.
inline bool IsInFrontOf(Display* display, Window window, Window other)
{
    const std::vector<Window> active = RootWindows(display, "_NET_ACTIVE_WINDOW");
    return !active.empty() && active.front() == window && IsOnScreen(display, window) &&
           IsAbove(display, window, other) && !IsMinimisedOnScreen(display, window);
}

// What the window manager and the X server tell about the two windows, for a failure's message.
inline std::string DescribeInFront(Display* display, Window window, Window other)
{
    const std::vector<Window> active = RootWindows(display, "_NET_ACTIVE_WINDOW");
    return ": active " + (active.empty() ? std::string("none") : std::to_string(active.front())) + ", window " +
           std::to_string(window) + (IsMinimisedOnScreen(display, window) ? " minimised" : "") +
           (IsOnScreen(display, window) ? "" : " not on the screen") + ", other " + std::to_string(other) +
           (IsMinimisedOnScreen(display, other) ? " minimised" : "") +
           (IsAbove(display, window, other) ? ", above it" : ", below it");
}

// Where the X server has the window's client area on the screen; empty when it is not there.
inline wxRect ScreenRectOf(Display* display, Window window)
{
    Window child = 0;
    int x = 0;
    int y = 0;
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return {};
    return wxRect(x, y, attributes.width, attributes.height);
}

// Moves the pointer into the window where the other window, frame and all, does not cover it
// (near one of the window's corners), and clicks once the X server has the pointer over the
// window's frame there. False when it never was.
inline bool ClickBeside(wxUIActionSimulator& sim, Display* display, Window window, Window other)
{
    const auto pointBeside = [&] {
        const wxRect covered = ScreenRectOf(display, other).Inflate(60);
        const wxRect area = ScreenRectOf(display, window).Deflate(100);
        for (const wxPoint point : {area.GetTopLeft(), area.GetBottomRight(), area.GetBottomLeft(), area.GetTopRight()}) {
            if (!covered.Contains(point))
                return point;
        }
        return area.GetTopLeft();
    };
    const auto frameUnderPointer = [&] {
        Window root = 0;
        Window child = 0;
        int x = 0, y = 0, windowX = 0, windowY = 0;
        unsigned buttons = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &buttons);
        return child;
    };
    const bool over = PumpUntil([&] {
        const wxPoint point = pointBeside();
        if (wxGetMousePosition() != point)
            sim.MouseMove(point);
        return wxGetMousePosition() == point && frameUnderPointer() == platform::ScreenWindowOf(display, window);
    });
    if (over)
        sim.MouseClick();
    return over;
}

}  // namespace testsupport
