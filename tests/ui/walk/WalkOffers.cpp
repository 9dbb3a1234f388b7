// The window on top decides which actions a walk may take next, and the notification area's
// Exit is there above any window.
#include "tests/ui/walk/WalkActions.h"

#include "editor/window/ScriptEditor.h"
#include "ui/macro-editor/CommandDlg.h"

namespace {

WalkActions OfferWindowActions(WalkSession& session, const TopWindow& top)
{
    switch (top.kind) {
    case WalkWindow::Main: return OfferMainWindow(session);
    case WalkWindow::MacroEditor: return OfferMacroEditor(session, static_cast<CCommandDlg&>(*top.window));
    case WalkWindow::ScriptEditor: return OfferScriptEditor(session, static_cast<CScriptEditor&>(*top.window));
    case WalkWindow::MessageBox: return OfferMessageBox(session, top.widget);
    case WalkWindow::Menu: return {};
    default: return OfferDialog(session, top);
    }
}

}  // namespace

WalkActions OfferActions(WalkSession& session, const TopWindow& top)
{
    WalkActions actions = OfferWindowActions(session, top);
    if (std::optional<WalkAction> exit = TrayExitAction(session, top))
        actions.push_back(std::move(*exit));
    return actions;
}
