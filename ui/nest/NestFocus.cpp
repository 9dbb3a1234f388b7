#include "ui/nest/NestFocus.h"

#include "ui/nest/WindowManagerAnswer.h"

#include <gdk/gdkx.h>
#include <gtk/gtkx.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A manager that takes the focus from the top again this soon after the program gave it is
// answering the program, not acting for the user.
constexpr auto kAnswerTime = std::chrono::seconds(1);
// The answers the program gives such a manager for one cause: enough for a manager that passes
// the focus through several windows of a nest it brings back, few enough never to fight one.
constexpr int kRequestsPerCause = 4;

// A window of the nest minimised or brought back. The window is only compared with the nest's
// windows: it may be gone by the time it is looked at.
struct MinimisedState {
    const GtkWindow* window;
    bool minimised;
};

struct Following {
    bool started = false;
    // A window of the program had the focus at the last focus change the toolkit reported. Read
    // as a window of the nest ends, before the toolkit hears that it lost the focus.
    bool programHasFocus = false;
    guint pendingCheck = 0;  // the idle source of the check to come, 0 if none
    // The minimised states the window manager reported since the last check, in order.
    std::vector<MinimisedState> reported;
    // What the program asked the window manager for a window of the nest that the manager has
    // not reported yet. The manager handles requests in turn: until it reports the state asked
    // for, a report that differs comes from what it did before it got to the request, not from
    // the user. Reports can come late: metacity takes the windows it was asked to minimise off
    // the screen only after it has answered later requests, even after a restore of the window
    // below them that the notification area's Show asked for meanwhile.
    std::vector<MinimisedState> asked;
    bool minimisedWhole = false;  // the program last minimised the nest whole, not brought it back
    int answersAwaited = 0;       // to the requests that minimise the nest whole
    int requestsLeft = 0;
    guint32 userTime = 0;  // the time of the user's last input to the program at the last request
    Clock::time_point lastRequest;
};

Following g_following;

// A window of the program that the window manager manages: not a menu, a tool tip or the
// notification area's icon.
bool IsManagedWindow(GtkWidget* widget)
{
    return GTK_IS_WINDOW(widget) && !GTK_IS_PLUG(widget) &&
           gtk_window_get_window_type(GTK_WINDOW(widget)) == GTK_WINDOW_TOPLEVEL;
}

// The window that holds the toolkit's grab, the only one that takes input; null when none does
// (no window runs modally) or when a menu holds it for a moment.
GtkWindow* InputWindow()
{
    GtkWidget* grab = gtk_grab_get_current();
    GtkWidget* top = grab ? gtk_widget_get_toplevel(grab) : nullptr;
    return top && IsManagedWindow(top) ? GTK_WINDOW(top) : nullptr;
}

// The window of the program that has the focus, null when another program's window has it.
GtkWindow* FocusedWindow()
{
    GtkWindow* focused = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item && !focused; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        if (IsManagedWindow(widget) && gtk_window_is_active(GTK_WINDOW(widget)))
            focused = GTK_WINDOW(widget);
    }
    g_list_free(windows);
    return focused;
}

bool IsOnScreen(GtkWindow* window)
{
    return gtk_widget_get_visible(GTK_WIDGET(window)) && gtk_widget_get_window(GTK_WIDGET(window));
}

bool IsMinimised(GtkWindow* window)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    return gdkWindow && (gdk_window_get_state(gdkWindow) & GDK_WINDOW_STATE_ICONIFIED);
}

// The nest below and with the top, from the bottom up: each window is transient for the one
// below it, down to the main window.
std::vector<GtkWindow*> NestUpTo(GtkWindow* top)
{
    std::vector<GtkWindow*> nest;
    for (GtkWindow* window = top; window; window = gtk_window_get_transient_for(window)) {
        if (IsOnScreen(window))
            nest.insert(nest.begin(), window);
    }
    return nest;
}

enum class Cause { New, Refocus };

// Asks the window manager to make the window active. The time given is the server's now: the
// time of the change the request answers, which came after the user's last input. A manager
// (and the X server) refuses a focus request older than the focus change it made itself.
void Activate(GtkWindow* window, Cause cause)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    if (!IsOnScreen(window) || !GDK_IS_X11_WINDOW(gdkWindow))
        return;
    const guint32 userTime = gdk_x11_display_get_user_time(gdk_window_get_display(gdkWindow));
    const Clock::time_point now = Clock::now();
    if (cause == Cause::New || userTime != g_following.userTime || now - g_following.lastRequest > kAnswerTime)
        g_following.requestsLeft = kRequestsPerCause;
    g_following.userTime = userTime;
    if (g_following.requestsLeft == 0)
        return;
    --g_following.requestsLeft;
    g_following.lastRequest = now;
    gtk_window_present_with_time(window, gdk_x11_get_server_time(gdkWindow));
}

std::vector<MinimisedState>::iterator AskedFor(const GtkWindow* window)
{
    return std::ranges::find(g_following.asked, window, &MinimisedState::window);
}

void Request(GtkWindow* window, bool minimised)
{
    if (minimised)
        gtk_window_iconify(window);
    else
        gtk_window_deiconify(window);
}

void WholeOnceAnswered();

// Minimises or brings back every window of the nest, from the bottom up; brought back, its top
// is made active. A window that is as wanted already but was asked otherwise before, which the
// window manager has not got to yet, is asked again once the manager reports that request done.
void Whole(const std::vector<GtkWindow*>& nest, bool minimised)
{
    for (GtkWindow* window : nest) {
        const bool changes = IsMinimised(window) != minimised;
        const auto asked = AskedFor(window);
        if (asked == g_following.asked.end()) {
            if (!changes)
                continue;
            g_following.asked.push_back({window, minimised});
        } else if (asked->minimised != minimised) {
            asked->minimised = minimised;
        } else {
            continue;
        }
        if (changes)
            Request(window, minimised);
    }
    g_following.minimisedWhole = minimised;
    if (!minimised)
        Activate(nest.back(), Cause::New);
    else if (WindowManagerAnswer::AfterEarlierRequests(WholeOnceAnswered))
        ++g_following.answersAwaited;
}

// The window manager has answered the requests that minimise the nest whole. A manager may keep
// a window of it on the screen all the same (one without a minimise button), and then gives it
// the focus: the nest comes back whole. A manager that minimises a window on request takes the
// focus from it as it does; it may take it off the screen only later (metacity does, after this
// answer), and is not asked again meanwhile.
void WholeOnceAnswered()
{
    if (--g_following.answersAwaited > 0 || !g_following.minimisedWhole)
        return;
    GtkWindow* top = InputWindow();
    GtkWindow* focused = FocusedWindow();
    if (!top || !focused || !IsMinimised(top) || IsMinimised(focused))
        return;
    const std::vector<GtkWindow*> nest = NestUpTo(top);
    if (std::ranges::find(nest, focused) == nest.end())
        return;
    // The manager reports nothing more about the windows it keeps.
    std::erase_if(g_following.asked, [&nest](const MinimisedState& asked) {
        const auto kept = std::ranges::find(nest, asked.window);
        return kept != nest.end() && !IsMinimised(*kept);
    });
    Whole(nest, false);
}

// Runs once the toolkit has handled the events that came together: a manager that restores a
// nest maps, activates and raises its windows in a burst.
gboolean Check(gpointer)
{
    g_following.pendingCheck = 0;
    const std::vector<MinimisedState> reported = std::exchange(g_following.reported, {});
    GtkWindow* top = InputWindow();
    if (!top) {
        // The nest has ended (or a menu holds the input for a moment).
        g_following.asked.clear();
        return G_SOURCE_REMOVE;
    }
    const std::vector<GtkWindow*> nest = NestUpTo(top);
    std::erase_if(g_following.asked, [&nest](const MinimisedState& asked) {
        return std::ranges::find(nest, asked.window) == nest.end();
    });
    // The nest is minimised and brought back as one: a blocked window left alone on the screen
    // could only be activated to no use, a top minimised alone would leave nothing that takes input.
    // A change the program did not ask for is the user's (or the window manager's for the user);
    // one that differs from what it asked comes from what the manager did before it got there.
    std::optional<bool> wanted;
    std::vector<GtkWindow*> overtaken;
    for (const MinimisedState& change : reported) {
        const auto window = std::ranges::find(nest, change.window);
        if (window == nest.end())
            continue;
        const auto asked = AskedFor(*window);
        if (asked == g_following.asked.end())
            wanted = change.minimised;
        else if (asked->minimised == change.minimised)
            g_following.asked.erase(asked);
        else
            overtaken.push_back(*window);
    }
    if (wanted)
        Whole(nest, *wanted);
    // A restore asked while the window was still on the screen did nothing there (nor a minimise
    // asked while it was still off it): it is asked again now that the manager has got there.
    for (GtkWindow* window : overtaken) {
        const auto asked = AskedFor(window);
        if (asked != g_following.asked.end() && IsMinimised(window) != asked->minimised)
            Request(window, asked->minimised);
    }
    if (wanted)
        return G_SOURCE_REMOVE;
    if (IsMinimised(top))
        return G_SOURCE_REMOVE;
    if (GtkWindow* focused = FocusedWindow(); focused && focused != top)
        Activate(top, Cause::Refocus);
    return G_SOURCE_REMOVE;
}

void ScheduleCheck()
{
    // Before the toolkit redraws: a blocked window is not drawn active for long.
    if (!g_following.pendingCheck)
        g_following.pendingCheck = g_idle_add_full(G_PRIORITY_HIGH_IDLE, Check, nullptr, nullptr);
}

gboolean OnFocusChange(GSignalInvocationHint*, guint, const GValue* values, gpointer focusIn)
{
    GtkWidget* widget = GTK_WIDGET(g_value_get_object(&values[0]));
    if (IsManagedWindow(widget)) {
        g_following.programHasFocus = GPOINTER_TO_INT(focusIn) != 0;
        if (g_following.programHasFocus)
            ScheduleCheck();
    }
    return TRUE;
}

// A window that comes on the screen while the program has the focus is checked as a focus change
// is, once the window manager has handled its coming, and with it the focus it gives a new window:
// a manager that holds new windows back from the focus (against windows whose last input is older
// than the focus it gave last, such as the one the program asked for) leaves the focus on the
// window below a new top.
gboolean OnMap(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    if (IsManagedWindow(GTK_WIDGET(g_value_get_object(&values[0]))) && g_following.programHasFocus &&
        !WindowManagerAnswer::AfterEarlierRequests(ScheduleCheck))
        ScheduleCheck();
    return TRUE;
}

gboolean OnWindowState(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    GtkWidget* widget = GTK_WIDGET(g_value_get_object(&values[0]));
    const auto* event = static_cast<const GdkEventWindowState*>(g_value_get_boxed(&values[1]));
    if (IsManagedWindow(widget) && event && (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED)) {
        g_following.reported.push_back({GTK_WINDOW(widget), (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0});
        ScheduleCheck();
    }
    return TRUE;
}

}  // namespace

namespace NestFocus {

void Follow()
{
    if (std::exchange(g_following.started, true))
        return;
    g_following.programHasFocus = FocusedWindow() != nullptr;
    g_signal_add_emission_hook(g_signal_lookup("focus-in-event", GTK_TYPE_WIDGET), 0, OnFocusChange,
                               GINT_TO_POINTER(1), nullptr);
    g_signal_add_emission_hook(g_signal_lookup("focus-out-event", GTK_TYPE_WIDGET), 0, OnFocusChange,
                               GINT_TO_POINTER(0), nullptr);
    g_signal_add_emission_hook(g_signal_lookup("window-state-event", GTK_TYPE_WIDGET), 0, OnWindowState, nullptr,
                               nullptr);
    g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0, OnMap, nullptr, nullptr);
}

void WindowLeft(GtkWindow* below)
{
    if (!g_following.started || !g_following.programHasFocus)
        return;
    GtkWindow* top = InputWindow();
    if (!top && below && IsOnScreen(below) && !IsMinimised(below))
        top = below;
    if (top)
        Activate(top, Cause::New);
}

}  // namespace NestFocus
