// The window list of the X display as the window manager publishes it (the EWMH hints), and
// activation through the window manager. Without a window manager the top-level windows of
// the screen are listed and focused directly.
#pragma once

#include "platform/x11/WindowList.h"
#include "platform/x11/X11Connection.h"

#include <optional>
#include <string>

namespace platform {

class EwmhWindows final : public WindowList {
public:
    explicit EwmhWindows(std::unique_ptr<X11Connection> connection);

    std::vector<WindowInfo> ListWindows() override;
    void RestoreWindow(WindowId window) override;
    void MaximiseWindow(WindowId window) override;
    bool ActivateWindow(WindowId window) override;

private:
    // A window property: its type, and its text (8-bit properties) or its items (32-bit
    // properties: windows, atoms, numbers).
    struct Property {
        unsigned long type = 0;
        std::string bytes;
        std::vector<unsigned long> items;
    };

    unsigned long InternAtom(const char* name);
    // Nothing when the window or the property is missing.
    std::optional<Property> ReadProperty(WindowId window, const char* name);
    // The items of a 32-bit property; empty when it is missing.
    std::vector<unsigned long> ReadItems(WindowId window, const char* name);
    bool WindowManagerSupports(const char* hint);
    void SendToWindowManager(WindowId window, const char* message, long first, long second = 0, long third = 0,
                             long fourth = 0);
    bool Exists(WindowId window);

    // Bottom of the stacking order first.
    std::vector<WindowId> StackedWindows();
    WindowId RootOf(WindowId window);
    std::wstring TitleOf(WindowId window);
    std::wstring ClassOf(WindowId window);
    std::wstring ProgramOf(WindowId window);
    bool IsMinimised(WindowId window);

    std::unique_ptr<X11Connection> m_connection;
    WindowId m_screenRoot = 0;
};

}  // namespace platform
