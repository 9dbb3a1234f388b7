// The top-level windows on the desktop, as the Activate Window command and its dialog look
// for them, and bringing one of them to the front. An object works on its own connection and
// belongs to the thread that made it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using WindowId = std::uint64_t;

// One listed window. A dialog or other owned window is named by the window at the top of its
// chain of owners (its root; the window itself when nothing owns it): the title, class and
// state are the root's, the program is the listed window's own.
struct WindowInfo {
    WindowId window = 0;
    WindowId root = 0;
    std::wstring title;
    std::wstring className;
    // The full path of the program that shows the window; empty when it cannot be known
    // (a program of another machine or another user, a window that names no process).
    std::wstring programPath;
    bool minimised = false;
};

class WindowList {
public:
    virtual ~WindowList() = default;

    // Every window the desktop shows, minimised ones included, topmost first.
    virtual std::vector<WindowInfo> ListWindows() = 0;

    // Brings a minimised window back as it was before (maximised or not).
    virtual void RestoreWindow(WindowId window) = 0;
    virtual void MaximiseWindow(WindowId window) = 0;
    // Raises the window and gives it the keyboard focus; false when the request could not be
    // made (the window is gone).
    virtual bool ActivateWindow(WindowId window) = 0;
};

// The windows of the X display, on a connection of their own; null without a display.
std::unique_ptr<WindowList> CreateWindowList();

}  // namespace platform
