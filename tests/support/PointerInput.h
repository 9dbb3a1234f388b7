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

// A double click of the left button where the pointer is, sent to the X server in one go; false
// without a display. Sent as two clicks from here, a busy machine could hold this process
// between them past the double-click time, and the window would see two single clicks.
bool SendDoubleClick();

// A click at the point; false when the pointer could not be put there.
inline bool ClickAt(wxUIActionSimulator& sim, wxWindow* window, const wxPoint& point, Clicks clicks = Clicks::Single)
{
    if (!PointAt(sim, window, point))
        return false;
    if (clicks == Clicks::Double)
        return SendDoubleClick();
    sim.MouseClick();
    return true;
}

// Counts the events of one type that reach a window while it lives, so that a test waits until
// its input was handled instead of for a fixed time. It sees each event before the window's own
// handlers, which run in the same dispatch.
template <typename Event>
class EventSeen {
public:
    EventSeen(wxWindow* window, const wxEventTypeTag<Event>& type) : m_window(window), m_type(type)
    {
        m_window->Bind(m_type, &EventSeen::OnEvent, this);
    }
    ~EventSeen() { m_window->Unbind(m_type, &EventSeen::OnEvent, this); }
    EventSeen(const EventSeen&) = delete;
    EventSeen& operator=(const EventSeen&) = delete;

    int Count() const { return m_count; }
    // Pumps until that many have come in all; false when they did not within the bound.
    bool WaitFor(int count = 1) { return PumpUntil([&] { return m_count >= count; }, InputWaitMs); }

private:
    void OnEvent(Event& event)
    {
        ++m_count;
        event.Skip();
    }

    wxWindow* m_window;
    wxEventTypeTag<Event> m_type;
    int m_count = 0;
};

// Clicks the button in its middle and waits until the click was handled; false when the
// pointer could not be put there or the click never arrived.
inline bool ClickButton(wxUIActionSimulator& sim, wxWindow* button)
{
    EventSeen<wxCommandEvent> clicks(button, wxEVT_BUTTON);
    const wxSize size = button->GetClientSize();
    return ClickAt(sim, button, wxPoint(size.x / 2, size.y / 2)) && clicks.WaitFor();
}

}  // namespace testsupport
