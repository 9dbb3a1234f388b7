// The actions each window of the program offers a walk, as a person would use it: the main
// window's buttons and list, the macro editor with every command kind, each command's editor, the
// capture window, the script editor and its slider helper, and every message box's answers; and,
// while any of them is open, Exit from the notification area's menu and a click on the main window.
// An action is offered only when the window shows its control enabled.
#pragma once

#include "tests/ui/walk/WalkSession.h"
#include "tests/ui/walk/WalkWindows.h"

#include <functional>
#include <optional>
#include <string>

class CCommandDlg;
class CScriptEditor;

WalkActions OfferActions(WalkSession& session, const TopWindow& top);

// An action that leaves the window on top without a change (Cancel, Esc, a No), to end a walk
// from wherever it is; null when the window offers none.
const WalkAction* FindLeavingAction(const WalkActions& actions);

// ---- Per window (one file each) ------------------------------------------------------------------
WalkActions OfferMainWindow(WalkSession& session);
WalkActions OfferMacroEditor(WalkSession& session, CCommandDlg& editor);
WalkActions OfferScriptEditor(WalkSession& session, CScriptEditor& editor);
// The command editors, the Key Input window, the capture window, the slider helper and others.
WalkActions OfferDialog(WalkSession& session, const TopWindow& top);
WalkActions OfferMessageBox(WalkSession& session, GtkWidget* box);

// ---- Shared by the windows -------------------------------------------------------------------------
// The last part of a path, as an action's name shows it.
std::string FileName(const std::wstring& path);
// The title bar's close, done once the window is no longer on top.
WalkAction CloseBoxAction(WalkSession& session, wxTopLevelWindow& window, const std::string& windowName);
// A click on each enabled button that shows, except those whose labels are given; named by label.
void AddButtonActions(WalkSession& session, wxWindow& window, const std::string& windowName, WalkActions& actions,
                      const std::vector<std::string>& except = {});
// Esc, done once its release was handled.
WalkAction KeyAction(WalkSession& session, const std::string& windowName, const std::string& key,
                     const std::string& modifiers = {});
// The phases with the last one waiting, in addition, until the window is no longer on top.
WalkAction LeavingWindow(WalkAction action, wxTopLevelWindow& window);
// A save through the file chooser with a name typed into it, as `before` (run just before the
// input that opens the chooser) and `done` of the action. The save writes `written`: the name
// typed, or it with the extension added. The program must ask before it replaces that file
// where the chooser asked of another name, and only there; what the model learns from the write
// (`learn`) holds once the file is written, at once or after a Yes.
struct ChooserSave {
    std::function<void()> before;
    std::function<void()> done;
};
ChooserSave SaveThroughChooser(WalkSession& session, const std::wstring& typed, const std::wstring& written,
                               std::function<void()> learn = [] {});
// Exit from the notification area's menu, offered while a window is open above the main window.
std::optional<WalkAction> TrayExitAction(WalkSession& session, const TopWindow& top);
