#include "ui/main/MonitorStandIn.h"

#include "core/engine/WindowMessages.h"
#include "platform/system/MessageWindow.h"

#include <wx/dialog.h>

MonitorStandIn::MonitorStandIn(wxWindow& parent, platform::MessageWindow& owner)
    : m_window(new wxDialog(&parent, wxID_ANY, "MIDI Monitor", wxDefaultPosition, wxSize(360, 160)))
{
    // The owner destroys this object, and so the window, when it hears of the close.
    m_window->Bind(wxEVT_CLOSE_WINDOW, [&owner](wxCloseEvent& event) {
        event.Veto();
        platform::WindowMessage closed;
        closed.id = WM_MONITOR_CLOSED;
        platform::SendWindowMessage(&owner, std::move(closed));
    });
    m_window->Show();
    // Beside the main window, so that it covers none of its buttons; moved once it is up, as
    // window managers place a new dialog over its parent.
    m_window->Move(parent.GetScreenRect().GetTopRight() + wxPoint(8, 0));
}

MonitorStandIn::~MonitorStandIn()
{
    if (m_window)
        m_window->Destroy();
}
