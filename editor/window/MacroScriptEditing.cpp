#include "editor/window/MacroScriptEditing.h"

#include "core/engine/PadwrightDlg.h"
#include "editor/host/ScriptEditorHost.h"
#include "editor/window/ScriptEditor.h"

bool RunScriptEditorForCommand(wxWindow* parent, ScriptEdit& edit)
{
    CScriptEditor editor(parent);
    if (edit.mainDlg)
        editor.UseMainDialog(*edit.mainDlg);
    if (edit.basic)
        editor.m_pBasic = edit.basic;
    editor.m_strScript = edit.script;
    editor.m_pMainWnd = parent ? wxGetTopLevelParent(parent)->GetParent() : nullptr;
    editor.m_nTriggerCode = edit.triggerCode;
    editor.m_strDeviceId = edit.deviceId;
    editor.m_nMidiOutDevice = edit.midiOutDevice;
    if (editor.DoModal() != wxID_OK)
        return false;
    edit.script = editor.m_strScript;
    edit.displayTextUsed = g_bDisplayTextUsed != 0;
    return true;
}
