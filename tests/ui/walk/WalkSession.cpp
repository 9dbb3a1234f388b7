#include "tests/ui/walk/WalkSession.h"

#include "tests/support/ScreenDriver.h"
#include "tests/ui/walk/WalkWindows.h"
#include "ui/nest/WindowNest.h"

#include <gtk/gtk.h>

#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>
#include <memory>
#include <thread>

namespace {

gint CountKeyUp(GtkWidget*, GdkEventKey* event, gpointer watch)
{
    if (event->type == GDK_KEY_RELEASE)
        ++static_cast<WalkEventWatch*>(watch)->keyUps;
    return FALSE;
}

}  // namespace

WalkEventWatch::WalkEventWatch()
{
    wxEvtHandler::AddFilter(this);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    m_snooper = gtk_key_snooper_install(CountKeyUp, this);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

WalkEventWatch::~WalkEventWatch()
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_key_snooper_remove(m_snooper);
    G_GNUC_END_IGNORE_DEPRECATIONS
    wxEvtHandler::RemoveFilter(this);
}

int WalkEventWatch::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP)
        ++mouseUps;
    return Event_Skip;
}

void WalkSession::StrikePad(int note)
{
    // The sequencer's reader thread delivers a message, never the user-interface thread.
    std::thread([&] { midi.Feed(port, static_cast<std::uint32_t>(0x90 | note << 8 | 100 << 16)); }).join();
}

WalkPhase WalkSession::PointAt(wxWindow* window, std::optional<wxPoint> point)
{
    auto screen = std::make_shared<wxPoint>();
    return {[this, window, point, screen] {
                const wxSize size = window->GetClientSize();
                *screen = window->ClientToScreen(point.value_or(wxPoint(size.x / 2, size.y / 2)));
                input.MoveTo(screen->x, screen->y);
            },
            [window, screen] { return wxGetMousePosition() == *screen && wxFindWindowAtPoint(*screen) == window; }};
}

namespace {

// What is on top: a press that opens a window leaves its release to a window below the new one's
// grab, which never sees it, so a change on top tells that the input was taken too.
struct TopSignature {
    wxTopLevelWindow* nestTop = WindowNest::Top();
    GtkWidget* box = ShownMessageBox();
    bool menu = AMenuIsOpen();
    bool operator==(const TopSignature&) const = default;
};

int DoubleClickMs()
{
    gint milliseconds = 400;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &milliseconds, nullptr);
    return milliseconds;
}

}  // namespace

bool WalkSession::ClickStandsAlone() const
{
    // A click soon after the last one at the same place would make a double click of the two.
    const wxPoint where = wxGetMousePosition();
    const bool near = std::abs(where.x - m_lastClickAt.x) <= 8 && std::abs(where.y - m_lastClickAt.y) <= 8;
    return !near || std::chrono::steady_clock::now() - m_lastClickTime > std::chrono::milliseconds(DoubleClickMs() + 100);
}

WalkPhase WalkSession::Handled(std::function<void()> send, const int& releases, int count)
{
    auto before = std::make_shared<std::pair<int, TopSignature>>();
    return {[&releases, send = std::move(send), before] {
                *before = {releases, TopSignature {}};
                send();
            },
            [&releases, count, before] { return releases >= before->first + count || !(TopSignature {} == before->second); }};
}

WalkPhase WalkSession::Click(int button)
{
    return Handled(
        [this, button] {
            input.Click(button);
            m_lastClickAt = wxGetMousePosition();
            m_lastClickTime = std::chrono::steady_clock::now();
        },
        events.mouseUps, 1);
}

WalkPhase WalkSession::DoubleClick()
{
    return Handled(
        [this] {
            input.DoubleClick();
            m_lastClickAt = wxGetMousePosition();
            m_lastClickTime = std::chrono::steady_clock::now();
        },
        events.mouseUps, 2);
}

WalkPhase WalkSession::Key(const std::string& key, const std::string& modifiers)
{
    return Handled([this, key, modifiers] { input.Key(key, modifiers); }, events.keyUps, 1);
}

WalkPhase WalkSession::RawKey(const std::string& key, const std::string& modifiers)
{
    return {[this, key, modifiers] { input.Key(key, modifiers); }, {}};
}

WalkPhase WalkSession::Type(const std::string& text)
{
    return Handled([this, text] { input.Type(text); }, events.keyUps, static_cast<int>(text.size()));
}

WalkPhase WalkSession::Xdotool(const std::string& arguments, XdotoolEnd end)
{
    return Handled([arguments] { testsupport::Xdotool(arguments); },
                   end == XdotoolEnd::KeyUp ? events.keyUps : events.mouseUps, 1);
}

WalkPhase WalkSession::Until(std::function<bool()> condition)
{
    return {[] {}, std::move(condition)};
}

std::vector<WalkPhase> WalkSession::ClickOn(wxWindow* control, std::optional<wxPoint> point)
{
    return {PointAt(control, point), Until([this] { return ClickStandsAlone(); }), Click()};
}
