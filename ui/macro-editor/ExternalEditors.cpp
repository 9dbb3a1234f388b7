#include "ui/macro-editor/ExternalEditors.h"

#include "core/engine/PadwrightDlg.h"
#include "ui/capture/CaptureWindow.h"
#include "ui/dialogs/ActivateWindowDlg.h"
#include "ui/dialogs/SimpleKeyDlg.h"

namespace {

ScriptEditorRunner g_scriptEditorRunner = nullptr;

}  // namespace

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

bool RunPointCapture(wxPoint& point)
{
    CCaptureWindow capture;
    if (capture.DoModal() != IDOK)
        return false;
    point = capture.m_ptCursor;
    return true;
}

bool RunMatchCapture(MatchCapture& match)
{
    CCaptureWindow capture;
    capture.m_bMatchMode = true;
    capture.m_StoredAnchorFile = match.storedAnchorFile;
    if (match.hasOldOffset)
        capture.m_ptOldOffset = match.oldOffset;
    if (capture.DoModal() != IDOK)
        return false;
    match.clickOffset = capture.m_ptClickOffset;
    match.newAnchor.CopyFrom(capture.m_NewAnchor);
    return true;
}

bool RunActivateWindowDialog(wxWindow* parent, ActivateWindowChoice& choice)
{
    CActivateWindowDlg dialog;
    dialog.m_strSearch = choice.search;
    dialog.m_nMatchBy = choice.matchBy;
    dialog.m_bMaximize = choice.maximize;
    if (dialog.DoModal(parent) != IDOK)
        return false;
    choice.search = dialog.m_strSearch;
    choice.matchBy = dialog.m_nMatchBy;
    choice.maximize = dialog.m_bMaximize;
    return true;
}

void SetScriptEditorRunner(ScriptEditorRunner runner)
{
    g_scriptEditorRunner = runner;
}

bool RunScriptEditor(wxWindow* parent, ScriptEdit& edit)
{
    return g_scriptEditorRunner && g_scriptEditorRunner(parent, edit);
}
