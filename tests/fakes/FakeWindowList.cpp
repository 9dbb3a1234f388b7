#include "tests/fakes/FakeWindowList.h"

#include <algorithm>

void FakeWindowList::RestoreWindow(platform::WindowId window)
{
    calls.push_back({FakeWindowCall::Kind::Restore, window});
    for (platform::WindowInfo& info : windows) {
        if (info.root == window)
            info.minimised = false;
    }
}

void FakeWindowList::MaximiseWindow(platform::WindowId window)
{
    calls.push_back({FakeWindowCall::Kind::Maximise, window});
}

bool FakeWindowList::ActivateWindow(platform::WindowId window)
{
    calls.push_back({FakeWindowCall::Kind::Activate, window});
    return std::any_of(windows.begin(), windows.end(), [&](const platform::WindowInfo& info) {
        return info.window == window || info.root == window;
    });
}
