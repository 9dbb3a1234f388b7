// Clicks sent where a window really is: the window's top-level frame must be active (placed by
// the window manager), and the pointer must be over the window at the point before the button
// goes down, so that a click is never lost to a window that is still moving.
#pragma once

#include "tests/support/WxTestMain.h"

#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace testsupport {

// How long a test waits for a window or for input to arrive: generous, for busy machines.
inline constexpr int InputWaitMs = 20000;

// Waits until the window's frame is shown and active; false when it never was.
inline bool WaitUntilPlaced(wxWindow* window)
{
    auto* frame = static_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
    return PumpUntil([&] { return frame->IsShownOnScreen() && frame->IsActive(); }, InputWaitMs);
}

// Moves the pointer to the point (client coordinates) and waits until the window is the one
// under it there; false when it never was.
inline bool PointAt(wxUIActionSimulator& sim, wxWindow* window, const wxPoint& point)
{
    return PumpUntil([&] {
        const wxPoint screen = window->ClientToScreen(point);
        if (wxGetMousePosition() != screen)
            sim.MouseMove(screen);
        return wxGetMousePosition() == screen && wxFindWindowAtPoint(screen) == window;
    }, InputWaitMs);
}

enum class Clicks { Single, Double };

// A click at the point; false when the pointer could not be put there.
inline bool ClickAt(wxUIActionSimulator& sim, wxWindow* window, const wxPoint& point, Clicks clicks = Clicks::Single)
{
    if (!PointAt(sim, window, point))
        return false;
    if (clicks == Clicks::Double)
        sim.MouseDblClick();
    else
        sim.MouseClick();
    return true;
}

// Clicks the button in its middle and waits until the click was handled; false when the
// pointer could not be put there or the click never arrived.
inline bool ClickButton(wxUIActionSimulator& sim, wxWindow* button)
{
    struct ClickSeen {
        bool handled = false;
        void OnButton(wxCommandEvent& event)
        {
            handled = true;
            event.Skip();
        }
    } seen;
    button->Bind(wxEVT_BUTTON, &ClickSeen::OnButton, &seen);
    const wxSize size = button->GetClientSize();
    const bool clicked = ClickAt(sim, button, wxPoint(size.x / 2, size.y / 2)) &&
                         PumpUntil([&] { return seen.handled; }, InputWaitMs);
    button->Unbind(wxEVT_BUTTON, &ClickSeen::OnButton, &seen);
    return clicked;
}

}  // namespace testsupport
