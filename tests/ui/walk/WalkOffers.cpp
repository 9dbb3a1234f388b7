// The window on top decides which actions a walk may take next, and the notification area's
// Exit is there above any window.
#include "tests/ui/walk/WalkActions.h"

#include "editor/window/ScriptEditor.h"
#include "ui/macro-editor/CommandDlg.h"
#include "ui/main/MainDialogWindow.h"
#include "ui/nest/WindowNest.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <memory>

namespace {

guint32 UserTime()
{
    return gdk_x11_display_get_user_time(gdk_display_get_default());
}

// A click on a control of the main window that no window above it covers, while they block it:
// the window on top keeps the focus, whatever the window manager makes of the click. Done once
// the program has the press, which the window manager passes on after it decided on the focus.
void AddBlockedMainWindowClick(WalkSession& session, const TopWindow& top, WalkActions& actions)
{
    std::vector<wxRect> above;
    for (wxTopLevelWindow* window : WindowNest::Windows()) {
        if (window->IsShown())
            above.push_back(wxRect(window->GetScreenRect()).Inflate(16));
    }
    if (GdkWindow* box = top.widget ? gtk_widget_get_window(top.widget) : nullptr) {
        GdkRectangle frame;
        gdk_window_get_frame_extents(box, &frame);
        above.push_back(wxRect(frame.x, frame.y, frame.width, frame.height).Inflate(16));
    }
    for (wxWindow* control : session.window.GetChildren()) {
        if (control->IsTopLevel() || !control->IsShownOnScreen())
            continue;
        const wxRect rect = control->GetScreenRect();
        const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
        if (std::ranges::any_of(above, [&](const wxRect& covered) { return covered.Contains(centre); }))
            continue;
        auto before = std::make_shared<guint32>();
        actions.push_back({"Main window, blocked: click on control " + std::to_string(control->GetId()),
                           {session.PointAt(control),
                            {[&session, before] {
                                 *before = UserTime();
                                 session.input.Click();
                             },
                             [before] { return UserTime() != *before; }}}});
        return;
    }
}

WalkActions OfferWindowActions(WalkSession& session, const TopWindow& top)
{
    WalkActions actions;
    switch (top.kind) {
    case WalkWindow::Main: return OfferMainWindow(session);
    case WalkWindow::Menu: return {};
    case WalkWindow::MacroEditor: actions = OfferMacroEditor(session, static_cast<CCommandDlg&>(*top.window)); break;
    case WalkWindow::ScriptEditor: actions = OfferScriptEditor(session, static_cast<CScriptEditor&>(*top.window)); break;
    case WalkWindow::MessageBox: actions = OfferMessageBox(session, top.widget); break;
    case WalkWindow::Capture: return OfferDialog(session, top);
    default: actions = OfferDialog(session, top); break;
    }
    AddBlockedMainWindowClick(session, top, actions);
    return actions;
}

}  // namespace

WalkActions OfferActions(WalkSession& session, const TopWindow& top)
{
    WalkActions actions = OfferWindowActions(session, top);
    if (std::optional<WalkAction> exit = TrayExitAction(session, top))
        actions.push_back(std::move(*exit));
    return actions;
}
