#include "ui/nest/HiddenOwnWindows.h"

#include "platform/x11/ScreenRepaintWatch.h"
#include "platform/x11/ScreenWindow.h"
#include "ui/nest/WindowNest.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Long enough for a window manager on a loaded machine to take its frames down.
constexpr int kUnmapWaitMs = 2000;

// The window the screen shows for the top-level window: the window manager's frame around it,
// or the window itself where nothing frames it. 0 when it has no X window.
Window ScreenWindowOf(Display* display, wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    GdkWindow* gdkWindow = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return 0;
    GdkDisplay* gdkDisplay = gdk_window_get_display(gdkWindow);
    gdk_x11_display_error_trap_push(gdkDisplay);
    const Window shown = platform::ScreenWindowOf(display, GDK_WINDOW_XID(gdkWindow));
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    return shown;
}

// The frame goes away once the window manager has let go of its window: a window that no longer
// exists is not on the screen either. The toolkit's connection ends the program on an error it
// did not expect, so the error is trapped.
bool IsMappedOnScreen(Display* display, Window window)
{
    if (window == 0)
        return false;
    GdkDisplay* gdkDisplay = gdk_x11_lookup_xdisplay(display);
    gdk_x11_display_error_trap_push(gdkDisplay);
    XWindowAttributes attributes;
    const bool mapped = XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
    return gdk_x11_display_error_trap_pop(gdkDisplay) == 0 && mapped;
}

// A window closed with Destroy goes only at the next idle time, and the toolkit leaves it on the
// screen meanwhile when it is the last one shown. It is neither taken off the screen nor waited
// for, and never shown again.
bool IsGoing(wxTopLevelWindow& window)
{
    return window.IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(&window));
}

// Lets timers and repaints of the program run while it waits; input cannot reach hidden windows.
void DispatchPending()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && !loop->IsYielding())
        loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT);
}

}  // namespace

HiddenOwnWindows::HiddenOwnWindows(const wxWindow* keep, const std::function<void()>& meanwhile)
{
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    Display* display = gdkDisplay && GDK_IS_X11_DISPLAY(gdkDisplay) ? GDK_DISPLAY_XDISPLAY(gdkDisplay) : nullptr;
    const auto started = std::chrono::steady_clock::now();

    // The windows outside the nest first, then the nest from the bottom up: shown again in this
    // order, each modal window takes the toolkit's grab back in turn, and the top ends with it.
    std::vector<wxTopLevelWindow*> windows;
    const std::vector<wxTopLevelWindow*> nest = WindowNest::Windows();
    for (wxWindow* window : wxTopLevelWindows) {
        auto* topLevel = dynamic_cast<wxTopLevelWindow*>(window);
        if (topLevel && std::ranges::find(nest, topLevel) == nest.end())
            windows.push_back(topLevel);
    }
    windows.insert(windows.end(), nest.begin(), nest.end());

    std::vector<unsigned long> frames;
    std::vector<wxTopLevelWindow*> hiding;
    for (wxTopLevelWindow* topLevel : windows) {
        if (topLevel == keep || !topLevel->IsShown() || topLevel->IsIconized() || IsGoing(*topLevel))
            continue;
        hiding.push_back(topLevel);
        if (const Window frame = display ? ScreenWindowOf(display, *topLevel) : 0)
            frames.push_back(frame);
    }
    // Watching the screen from before the windows go, so that nothing drawn after is missed.
    const std::unique_ptr<platform::ScreenRepaintWatch> watch =
        frames.empty() ? nullptr : platform::ScreenRepaintWatch::Start(frames);
    for (wxTopLevelWindow* topLevel : hiding) {
        // The toplevel's own Show, not the dialog's: hiding a modal dialog through wxDialog::Show
        // would end its modal loop. Hidden this way it only lets go of the toolkit's grab, and
        // takes it again when shown.
        topLevel->wxTopLevelWindow::Show(false);
        m_hidden.emplace_back(topLevel);
    }
    // With nothing hidden there is nothing to wait for.
    if (frames.empty())
        return;

    // The window manager takes a frame down only after it heard that its window went.
    XSync(display, False);
    const auto unmapDeadline = started + std::chrono::milliseconds(kUnmapWaitMs);
    const auto repaintDeadline = started + std::chrono::milliseconds(kRepaintWaitMs);
    if (watch) {
        // Until what the windows showed was drawn again by the programs beneath; no longer than
        // the fixed wait, unless the windows themselves take longer to go.
        bool ranMeanwhile = !meanwhile;
        while (!watch->Repainted()) {
            if (!ranMeanwhile && watch->DrawnAgain()) {
                meanwhile();
                ranMeanwhile = true;
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= unmapDeadline || (now >= repaintDeadline && watch->AllGone()))
                break;
            DispatchPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return;
    }
    // Where the server reports no drawing: until the windows are gone, and then a fixed time.
    for (Window frame : frames) {
        while (IsMappedOnScreen(display, frame) && std::chrono::steady_clock::now() < unmapDeadline) {
            DispatchPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    while (std::chrono::steady_clock::now() < repaintDeadline) {
        DispatchPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

HiddenOwnWindows::~HiddenOwnWindows()
{
    wxTopLevelWindow* last = nullptr;
    for (wxWeakRef<wxTopLevelWindow>& window : m_hidden) {
        if (!window || IsGoing(*window))
            continue;
        window->wxTopLevelWindow::Show(true);
        last = window.get();
    }
    if (last)
        last->Raise();
}
