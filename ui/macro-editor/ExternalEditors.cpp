// Until the windows named in the header are part of the program, their editors choose nothing.
#include "ui/macro-editor/ExternalEditors.h"

bool RunShortcutDialog(wxWindow*, CPadwrightDlg&, ShortcutChoice&) { return false; }

bool RunPointCapture(wxPoint&) { return false; }

bool RunMatchCapture(MatchCapture&) { return false; }

bool RunActivateWindowDialog(wxWindow*, ActivateWindowChoice&) { return false; }

bool RunScriptEditor(wxWindow*, ScriptEdit&) { return false; }
