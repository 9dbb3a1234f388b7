// Runs and debugging: the run driver with its pause and error marking, debug mode, break
// points, Step, Continue and Terminate.
#include "editor/window/ScriptEditor.h"

#include "editor/host/ScriptEditorHost.h"
#include "editor/tabs/MicroTab.h"
#include "editor/console/OutputWnd.h"
#include "editor/text/ScriptTextCtrl.h"
#include "platform/files/NumberText.h"
#include "platform/files/TextEncoding.h"
#include "res/ScriptEditorTemplate.h"
#include "script/interpreter/Basic.h"

#include <wx/evtloop.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/panel.h>

namespace {

// The toolkit is let in at most this often during a run: often enough to feel immediate,
// rarely enough to cost a fast loop little.
constexpr auto kPumpInterval = std::chrono::milliseconds(20);

}  // namespace

bool CScriptEditor::PumpDuringRun()
{
    const auto now = std::chrono::steady_clock::now();
    if (now < m_NextPump)
        return false;
    m_NextPump = now + kPumpInterval;
    // YieldFor, not Yield: the run may itself have started inside a yield (a click handled
    // while something else was waiting), and the window must stay alive all the same.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop == nullptr)
        return false;
    loop->YieldFor(wxEVT_CATEGORY_ALL);
    return true;
}

void CScriptEditor::RunScript(bool bResume, bool bStep)
{
    // One run at a time: a second one (a key or menu reaching here during a run) is refused,
    // and nothing runs before the editor holds the interpreter.
    if (m_bInRun || !m_bHoldsInterpreter)
        return;
    m_IdleTimer.Stop();
    bResume = bResume && m_bPaused;
    bStep = bStep && m_bDebugMode;
    if (m_bDebugMode) {
        if (bResume)
            m_pOutputWnd->SetStatusText(L" ");
        else
            m_pOutputWnd->ClearStatusText();
    }

    EnablePauseTabs(false);
    m_btnTerminate->Show();
    m_btnRun->Hide();
    EnableOk(false);
    m_btnCancel->Disable();
    m_pEditCtrl->SetSavePoint();
    std::vector<int> breakLines;
    if (m_bDebugMode)
        m_pEditCtrl->GetBreakpointLines(breakLines);
    m_bPaused = false;
    m_bBlinkCursor = true;
    m_pOutputWnd->m_bCursorOn = false;
    if (!bResume)
        m_pOutputWnd->Clear();
    RemoveStopMarkers();
    if (!bResume) {
        m_pBasic->Reset();
        // A macro run in between would have left its own host functions.
        RegisterScriptEditorHostFunctions(*m_pBasic);
    }

    const std::string runText = platform::WideToNarrow(GetScriptText());
    std::string text = runText;
    g_bDisplayTextUsed = 0;
    m_pBasic->m_pOutputWnd = m_pOutputWnd;
    // The text the run compiles is the text on screen: nobody may change it until the run ends.
    m_bInRun = true;
    m_pEditCtrl->SetReadOnly(true);
    m_NextPump = std::chrono::steady_clock::now() + kPumpInterval;
    m_pBasic->Run(text, [this] { return PumpDuringRun(); }, &breakLines, bResume, bStep);
    m_pEditCtrl->SetReadOnly(false);
    m_bInRun = false;

    const int kind = m_pBasic->m_LastError.kind;
    if (kind != BASIC_ERR_NONE && m_pBasic->m_nErrorLine >= 1) {
        const int stopLine = MarkStopLine();
        if (kind == BASIC_BREAK_POINT || kind == BASIC_STEP_POINT) {
            // Inside a called function the break point would stop every later call as well.
            if (m_pBasic->m_pChild)
                m_pEditCtrl->RemoveBreakpoint(stopLine);
            EnablePauseTabs(true);
            m_TabStrip->SelectTab(1);
            m_bPaused = true;
        } else {
            m_pBasic->OutputText(">\a12,01Script terminated due to Error", true, true);
        }
    }
    FillVariableList(L"");
    if (kind == BASIC_ERR_NONE) {
        EnableOk(true);
        m_strCleanText = runText;
        m_pEditCtrl->SetSavePoint();
        if (m_pBasic->m_nWarnings > 0)
            m_pBasic->OutputText(platform::CFormat(">\a07,01%d Warning(s)", m_pBasic->m_nWarnings), true, true);
    }
    if (!m_bPaused)
        ColourCompiledNames();
    m_btnOpenSaveFolder->Show(m_pBasic->m_bFileWritten);
    m_btnTerminate->Hide();
    m_btnRun->Show();
    m_btnCancel->Enable();
    m_IdleTimer.Start();
}

int CScriptEditor::MarkStopLine()
{
    int line = m_pBasic->m_nErrorLine - 1;
    if (line >= m_pEditCtrl->GetLineCount())
        line = line - 1;
    line = std::max(line, 0);
    m_pEditCtrl->EnsureVisible(line);
    m_pEditCtrl->GotoLine(line);
    RemoveStopMarkers();
    if (m_pEditCtrl->ToggleMarker(line, MARKER_STOP_LINE))
        m_pEditCtrl->SetLineColor(line, 0x7575FF, MARKER_STOP_LINE_COLOR, 2);
    // The line an error refers to besides its own, such as an if without its endif.
    if (m_pBasic->m_nErrorValue >= 2)
        m_pEditCtrl->SetLineColor(m_pBasic->m_nErrorValue - 1, 0xD9D9FF, MARKER_STOP_LINE_COLOR, 2);
    return line;
}

void CScriptEditor::RemoveStopMarkers() { m_pEditCtrl->DeleteAllMarkers(MARKER_STOP_LINE | MARKER_STOP_LINE_COLOR); }

void CScriptEditor::RemoveAllBreakpoints() { m_pEditCtrl->DeleteAllMarkers(MARKER_BREAKPOINT | MARKER_BREAKPOINT_COLOR); }

void CScriptEditor::ShowBreakpoints(bool show, std::uint32_t marginColour)
{
    m_pEditCtrl->SetMarkerMarginColor(marginColour);
    m_pEditCtrl->m_bHideBreakpoints = !show;
    m_pEditCtrl->RedrawMarkerArea();
}

void CScriptEditor::SetDebugMode(bool bOn)
{
    if (bOn) {
        m_bDebugMode = true;
        m_TabStrip->EnableTab(2, true);
        m_TabStrip->EnableTab(3, true);
        ShowBreakpoints(true, 0xDEDEF7);
        m_bPaused = false;
        m_btnRun->SetLabel(L"Start Debugging");
        return;
    }
    m_bDebugMode = false;
    m_TabStrip->EnableTab(2, false);
    m_TabStrip->EnableTab(3, false);
    EnablePauseTabs(false);
    m_pOutputWnd->ClearStatusText();
    // A paused run goes on to its end, without stopping, and the console keeps its text.
    if (m_bPaused)
        RunScript(true, false);
    // The break points stay in the text, hidden.
    ShowBreakpoints(false, 0xE6E6E6);
    m_btnRun->SetLabel(L"Compile && Run");
}

void CScriptEditor::CreateTabStrip()
{
    m_TabStrip = new CMicroTab;
    m_TabStrip->CreateInPlace(platform::FindTemplateControl(*m_pPanel, IDC_TAB_STRIP_PLACEHOLDER), m_pPanel,
                              platform::FindTemplateControl(*m_pPanel, IDC_OUTPUT_PLACEHOLDER));
    for (const wchar_t* label : {L"Output", L"Debug", L"Toggle BP", L"Clear All BP", L"[Step]", L"Continue..."})
        m_TabStrip->AddTab(label);
    for (int tab = 2; tab <= 5; ++tab)
        m_TabStrip->EnableTab(tab, false);
    m_TabStrip->m_bNotifyOnButtonUp = true;
    m_TabStrip->m_clrPressedBack = 0x0A0AC8;
    m_TabStrip->m_clrColouredText = 0xFFFFFF;
    m_TabStrip->SetTabColor(5, 0x0A0AC8);
    m_TabStrip->SetTabColor(4, 0x4B5434);
    m_TabStrip->SelectTab(0);
}

void CScriptEditor::EnablePauseTabs(bool enable)
{
    m_TabStrip->EnableTab(5, enable);
    m_TabStrip->EnableTab(4, enable);
}

void CScriptEditor::SelectDebugTab() { m_TabStrip->SelectTab(1); }

void CScriptEditor::OnTabClicked(wxCommandEvent&)
{
    const int tab = m_TabStrip->m_nSelected;
    const bool buttonUp = m_TabStrip->m_bButtonUp;
    switch (tab) {
    case 0:
    case 1:
        if (!buttonUp)
            SetDebugMode(tab == 1);
        break;
    case 2:
        if (buttonUp)
            SelectDebugTab();
        else
            OnToggleBreakpoint();
        break;
    case 3:
        if (buttonUp)
            SelectDebugTab();
        else
            OnClearBreakpoints();
        break;
    case 4:
        if (buttonUp)
            OnStep();
        break;
    case 5:
        if (buttonUp)
            OnContinue();
        break;
    default:
        break;
    }
}

void CScriptEditor::OnRunScript() { RunScript(false, false); }

void CScriptEditor::OnDebugMode()
{
    const bool on = m_TabStrip->m_nSelected != 1;
    m_TabStrip->SelectTab(on ? 1 : 0);
    SetDebugMode(on);
}

void CScriptEditor::OnContinue()
{
    EnablePauseTabs(false);
    if (m_bPaused)
        RunScript(true, false);
    SelectDebugTab();
}

void CScriptEditor::OnStep()
{
    if (m_bPaused)
        RunScript(true, true);
    SelectDebugTab();
}

void CScriptEditor::OnToggleBreakpoint()
{
    if (m_bDebugMode)
        m_pEditCtrl->ToggleBreakpoint();
}

void CScriptEditor::OnClearBreakpoints()
{
    RemoveAllBreakpoints();
    if (m_bPaused) {
        EnablePauseTabs(false);
        m_pOutputWnd->ClearStatusText();
        RunScript(true, false);
    }
}

void CScriptEditor::OnBuildTerminate()
{
    TerminateRequest();
    if (!m_bPaused)
        return;
    // The paused run is dropped; the next fresh run starts over.
    m_bPaused = false;
    if (m_TabStrip->m_nSelected != 0) {
        m_TabStrip->SelectTab(0);
        SetDebugMode(false);
    }
    m_pBasic->OutputText(">\a12,01Script Terminated", true, true);
}

void CScriptEditor::TerminateRequest()
{
    // The request is shared with every function call of the run.
    if (m_bHoldsInterpreter)
        m_pBasic->Terminate();
}

void CScriptEditor::UpdateRunControls(wxUpdateUIEvent& event)
{
    switch (event.GetId()) {
    case CommandWindowId(ID_BUILD_RUN_SCRIPT):
        event.Enable(m_btnRun->IsShown() && m_bHoldsInterpreter);
        break;
    case CommandWindowId(ID_BUILD_TERMINATE):
        event.Enable(m_btnTerminate->IsShown() || m_bPaused);
        break;
    case CommandWindowId(ID_BUILD_DEBUG_MODE):
        event.Check(m_TabStrip->m_nSelected == 1);
        break;
    case CommandWindowId(ID_BUILD_CONTINUE):
    case CommandWindowId(ID_BUILD_STEP):
        event.Enable(m_bPaused);
        break;
    case CommandWindowId(ID_BUILD_TOGGLE_BREAKPOINT):
        event.Enable(m_TabStrip->m_nSelected != 0);
        break;
    default:
        break;
    }
}
