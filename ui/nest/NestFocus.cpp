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

struct Following {
    bool started = false;
    // A window of the program had the focus at the last focus change the toolkit reported. Read
    // as a window of the nest ends, before the toolkit hears that it lost the focus.
    bool programHasFocus = false;
    guint pendingCheck = 0;  // the idle source of the check to come, 0 if none
    // The last window whose minimised state changed before the check, and its new state. The
    // window is only compared with the nest's windows: it may be gone by the time of the check.
    const GtkWindow* changedWindow = nullptr;
    std::optional<bool> minimised;
    Clock::time_point lastShown;  // when the program last brought the nest back whole
    int showsLeft = 0;            // how often it brings it back again for one restore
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

// Brings back the windows of the nest that are minimised, from the bottom up, and activates the top.
void ShowWhole(const std::vector<GtkWindow*>& nest)
{
    g_following.lastShown = Clock::now();
    for (GtkWindow* window : nest) {
        if (IsMinimised(window))
            gtk_window_deiconify(window);
    }
    Activate(nest.back(), Cause::New);
}

// A window manager may keep a window of the nest on the screen when the rest is minimised (one
// without a minimise button): the nest then comes back whole.
void WholeOnceMinimised()
{
    GtkWindow* top = InputWindow();
    const std::vector<GtkWindow*> nest = top ? NestUpTo(top) : std::vector<GtkWindow*> {};
    if (std::ranges::any_of(nest, IsMinimised) && !std::ranges::all_of(nest, IsMinimised))
        ShowWhole(nest);
}

// Runs once the toolkit has handled the events that came together: a manager that restores a
// nest maps, activates and raises its windows in a burst.
gboolean Check(gpointer)
{
    g_following.pendingCheck = 0;
    const GtkWindow* changed = std::exchange(g_following.changedWindow, nullptr);
    const std::optional<bool> minimised = std::exchange(g_following.minimised, std::nullopt);
    GtkWindow* top = InputWindow();
    if (!top)
        return G_SOURCE_REMOVE;
    const std::vector<GtkWindow*> nest = NestUpTo(top);
    // The nest is minimised and brought back as one: a blocked window left alone on the screen
    // could only be activated to no use, a top minimised alone would leave nothing that takes input.
    if (minimised && std::ranges::find(nest, changed) != nest.end()) {
        if (!*minimised) {
            g_following.showsLeft = kRequestsPerCause;
            ShowWhole(nest);
            return G_SOURCE_REMOVE;
        }
        // A manager that minimises a window of the nest this soon after the program brought it
        // back is still answering an earlier minimise (metacity minimises a window's dialogs late,
        // after the window itself is back): the nest comes back again, a few times at most.
        if (Clock::now() - g_following.lastShown < kAnswerTime && g_following.showsLeft > 0) {
            --g_following.showsLeft;
            ShowWhole(nest);
            return G_SOURCE_REMOVE;
        }
        for (GtkWindow* window : nest) {
            if (!IsMinimised(window))
                gtk_window_iconify(window);
        }
        WindowManagerAnswer::AfterEarlierRequests(WholeOnceMinimised);
        return G_SOURCE_REMOVE;
    }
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
        g_following.changedWindow = GTK_WINDOW(widget);
        g_following.minimised = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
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
