// The windows of other parts of the program that the command kind editors open: the Define
// Shortcut dialog, the capture window in its point and match modes, the Activate Window dialog
// and the script editor. The macro editor reaches each only through these functions; each
// returns false (nothing chosen) when the user cancelled.
#pragma once

#include "core/imaging/QuickBitmap.h"

#include <wx/gdicmn.h>

#include <filesystem>
#include <string>

class CBasic;
class CPadwrightDlg;
class wxWindow;

// The key and modifiers the Define Shortcut dialog captured.
struct ShortcutChoice {
    std::wstring triggerText;  // in: "Note: 60"
    std::wstring deviceName;   // in
    int virtualKey = 0;
    int shift = 0;
    int ctrl = 0;
    int alt = 0;
    int win = 0;
};
// While the dialog is open it is the main dialog's learning dialog, so a pad press becomes
// the key.
bool RunShortcutDialog(wxWindow* parent, CPadwrightDlg& mainDlg, ShortcutChoice& choice);

// A screen point for a Mouse Click.
bool RunPointCapture(wxPoint& point);

struct MatchCapture {
    std::filesystem::path storedAnchorFile;  // in: the anchor of the last capture, empty when none
    bool hasOldOffset = false;  // in: the anchor file existed
    wxPoint oldOffset;          // in
    wxPoint clickOffset;        // out: the click point from the anchor's top-left corner
    CQuickBitmap newAnchor;     // out: empty when the capture made no new anchor
};
bool RunMatchCapture(MatchCapture& capture);

struct ActivateWindowChoice {
    std::wstring search;  // the window search text: name, name|class or *|class
    int matchBy = 0;      // 0 by window title, 1 by the program's file name
    int maximize = 0;
};
bool RunActivateWindowDialog(wxWindow* parent, ActivateWindowChoice& choice);

struct ScriptEdit {
    CPadwrightDlg* mainDlg = nullptr;
    CBasic* basic = nullptr;
    int triggerCode = 0;
    std::wstring deviceId;
    int midiOutDevice = 0;
    std::wstring script;          // in and out
    bool displayTextUsed = false; // out: a test run in the editor called DisplayText
};
// On true the interpreter holds the script's last compiled token list.
bool RunScriptEditor(wxWindow* parent, ScriptEdit& edit);

// The script editor lives in a layer above these windows: the program installs the function
// that runs it at start. Without one, the Script kind's editor chooses nothing.
using ScriptEditorRunner = bool (*)(wxWindow* parent, ScriptEdit& edit);
void SetScriptEditorRunner(ScriptEditorRunner runner);
