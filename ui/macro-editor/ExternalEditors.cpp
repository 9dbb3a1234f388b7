// The editors of the header that are not part of the program yet choose nothing.
#include "ui/macro-editor/ExternalEditors.h"

#include "core/engine/PadwrightDlg.h"
#include "ui/dialogs/SimpleKeyDlg.h"

bool RunShortcutDialog(wxWindow* parent, CPadwrightDlg& mainDlg, ShortcutChoice& choice)
{
    CSimpleKeyDlg dialog;
    dialog.m_bCapture = 1;
    dialog.m_bHideEditMacro = 1;
    dialog.m_strTriggerText = choice.triggerText;
    dialog.m_strDeviceName = choice.deviceName;
    mainDlg.m_pLearnDialog = &dialog;
    const bool defined = dialog.DoModal(parent) == IDOK && !dialog.m_bEditMacroRequested;
    mainDlg.m_pLearnDialog = nullptr;
    if (!defined)
        return false;
    choice.virtualKey = dialog.m_Command.virtualKey;
    choice.shift = dialog.m_Command.shift;
    choice.ctrl = dialog.m_Command.ctrl;
    choice.alt = dialog.m_Command.alt;
    choice.win = dialog.m_Command.win;
    return true;
}

bool RunPointCapture(wxPoint&) { return false; }

bool RunMatchCapture(MatchCapture&) { return false; }

bool RunActivateWindowDialog(wxWindow*, ActivateWindowChoice&) { return false; }

bool RunScriptEditor(wxWindow*, ScriptEdit&) { return false; }
