// The desktop's windows for tests: a list the test writes, and a log of what was done to them.
#pragma once

#include "platform/x11/WindowList.h"

#include <string>
#include <vector>

struct FakeWindowCall {
    enum class Kind { Restore, Maximise, Activate };

    Kind kind = Kind::Activate;
    platform::WindowId window = 0;

    bool operator==(const FakeWindowCall&) const = default;
};

class FakeWindowList final : public platform::WindowList {
public:
    std::vector<platform::WindowInfo> ListWindows() override { return windows; }
    // Restoring clears the minimised flag of the window's entries.
    void RestoreWindow(platform::WindowId window) override;
    void MaximiseWindow(platform::WindowId window) override;
    // True for a window of the list (listed or the root of a listed one).
    bool ActivateWindow(platform::WindowId window) override;

    // Topmost first, as the real list gives them.
    std::vector<platform::WindowInfo> windows;
    std::vector<FakeWindowCall> calls;
};
