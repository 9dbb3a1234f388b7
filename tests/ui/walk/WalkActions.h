// The actions each window of the program offers a walk, as a person would use it: the main
// window's buttons and list, the macro editor with every command kind, each command's editor, the
// capture window, the script editor and its slider helper, and every message box's answers. An
// action is offered only when the window shows its control enabled.
#pragma once

#include "tests/ui/walk/WalkSession.h"
#include "tests/ui/walk/WalkWindows.h"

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
