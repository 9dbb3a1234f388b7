// The script editor and debugger: the window in which the user writes one Vexlo Script, runs it
// in test mode, debugs it with break points, single steps and the variables view, and accepts
// it into a Script command. The caller builds it, fills the public fields and runs DoModal; on
// OK it reads m_strScript and copies the interpreter's last compile into the command.
//
// Runs happen on the user-interface thread inside RunScript: the interpreter calls back between
// statements, and the editor then lets the toolkit dispatch what is waiting, so Terminate, the
// menu and the window stay alive during a run. A window with a real menu bar, run modally as the
// top of the window nest over its parent: the windows below take no input and a nested event
// loop runs until OK or Cancel.
//
// The class is split by responsibility: ScriptEditor.cpp (window, modal loop, OK, Cancel,
// close, idle timer), ScriptEditorRun.cpp (runs, debug mode, break points, build commands),
// ScriptEditorVariables.cpp (the variables view), ScriptEditorCatalogue.cpp (the catalogue),
// ScriptEditorFit.cpp (the window in less room than its template asks for).
#pragma once

#include "editor/model/ScriptFileState.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBasic;
class CGridListBox;
class CLock;
class CPadwrightDlg;
class CMicroTab;
class CScriptTextCtrl;
class COutputWnd;
class wxButton;
class wxGUIEventLoop;
class wxPanel;
class wxTextCtrl;

namespace platform {
class MidiService;
}

class CScriptEditor : public wxFrame {
public:
    explicit CScriptEditor(wxWindow* parent);
    ~CScriptEditor() override;

    // Shows the editor and returns wxID_OK or wxID_CANCEL once it ends. The fields below must
    // be set first.
    int DoModal();
    // The main dialog's interpreter with the lock that keeps macro runs out of it, and its MIDI
    // ports for SendMIDI.
    void UseMainDialog(CPadwrightDlg& mainDlg);

    // ---- Set by the caller -------------------------------------------------------------------
    CBasic* m_pBasic = nullptr;       // the main dialog's interpreter: required, not owned
    std::wstring m_strScript;         // in: the text to show (empty: the start text); out on OK
    wxWindow* m_pMainWnd = nullptr;   // the main window, for the slider helper
    int m_nTriggerCode = 0;           // of the macro being edited: presets MIDInote
    std::wstring m_strDeviceId;       // of the macro's device; kept
    int m_nMidiOutDevice = -1;        // output port of SendMIDI test sends; -1 none
    // Held while the editor is open, so that no macro run uses the interpreter meanwhile; null
    // where no macro runs (tests).
    CLock* m_pBasicLock = nullptr;
    platform::MidiService* m_pMidiService = nullptr;  // of the output port; null: nothing is sent

    // ---- State -------------------------------------------------------------------------------
    // While a run is in progress the text is read-only, and no command may change the text or
    // the mode.
    bool IsRunInProgress() const { return m_bInRun; }
    bool IsPaused() const { return m_bPaused; }
    // True once the editor holds the interpreter; until then nothing runs.
    bool HoldsInterpreter() const { return m_bHoldsInterpreter; }
    bool IsOkEnabled() const { return m_bOkEnabled; }
    // OK, and the User Library's save, take the text only when it is the text of the last run
    // without error: the interpreter's last compile is then that text's.
    bool IsTextOfLastCleanRun() const;

    // ---- Runs and debugging (ScriptEditorRun.cpp) ----------------------------------------------
    void RunScript(bool bResume, bool bStep);
    void SetDebugMode(bool bOn);
    void OnRunScript();
    void OnDebugMode();
    void OnContinue();
    void OnStep();
    void OnToggleBreakpoint();
    void OnClearBreakpoints();
    void OnBuildTerminate();
    // A press or a release on the tab strip: Output, Debug, Toggle BP, Clear All BP, [Step],
    // Continue...
    void OnTabClicked(wxCommandEvent& event);
    // Asks the run in progress to stop after its current statement.
    void TerminateRequest();

    // ---- The variables view (ScriptEditorVariables.cpp) ------------------------------------
    void FillVariableList(const std::wstring& arrayName);
    void AssignVariableFromEdit();

    // ---- The catalogue (ScriptEditorCatalogue.cpp) -------------------------------------------
    void FillLanguageCatalogue();
    void InsertCatalogueEntry(int row);

    // ---- Text ----------------------------------------------------------------------------------
    std::wstring GetScriptText() const;
    // Puts a whole new text in (New, Open, an example): OK goes off until it has run cleanly,
    // and a paused run is dropped.
    void ReplaceScriptText(const std::wstring& text);
    void PrintBanner();

    // ---- Names coloured in the text (ScriptEditorColouring.cpp) ----------------------------------
    // The #const, #define and function names a plain scan of the text finds; returns how many
    // function names it found.
    int ColourNamesInText(const std::wstring& text);
    // The names the last compile declared.
    void ColourCompiledNames();
    void ColourLibraryFunctions();

    // ---- Toolbar (ScriptEditorToolBar.cpp) -------------------------------------------------------
    void CreateEditorToolBar();

    // ---- Commands beside runs (ScriptEditorCommands.cpp) ---------------------------------------
    void OnFileNew();
    void OnFileOpen();
    void OnFileExamples();
    void OnFileSave();
    void OnFileOnTheWeb();
    void OnEditUndo();
    void OnEditRedo();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditSelectAll();
    void OnViewWhitespace();
    // Outside User Library mode it puts the library's source in place of the script; inside, it
    // is the library's Save.
    void OnToolsEditUserLibrary();
    void OnToolsPurgeGlobals();
    void OnToolsOpenSaveFolder();
    void OnBnClickedOpenSaveFolder();
    void OnToolsSliderHelper();

    // Controls, made in Create; they belong to the window.
    CScriptTextCtrl* m_pEditCtrl = nullptr;
    COutputWnd* m_pOutputWnd = nullptr;
    CMicroTab* m_TabStrip = nullptr;
    CGridListBox* m_VariableList = nullptr;
    CGridListBox* m_CatalogueList = nullptr;
    wxTextCtrl* m_AssignEdit = nullptr;
    wxButton* m_btnRun = nullptr;
    wxButton* m_btnTerminate = nullptr;
    wxButton* m_btnOpenSaveFolder = nullptr;
    wxButton* m_btnOk = nullptr;
    wxButton* m_btnCancel = nullptr;

protected:
    template <void (CScriptEditor::*Handler)()>
    void OnButton(wxCommandEvent&)
    {
        (this->*Handler)();
    }

    bool Create();
    void DoDataExchange();
    void SetEditFont();
    // "empty.script" from the per-user or the program's Scripts folder, else "//My Script".
    std::wstring StartText();
    void ReleaseInterpreter();
    void OnHoldTimer(wxTimerEvent& event);
    void OnSaveAndExit();
    void OnInitDialog();
    void EndModal(int result);

    void OnBnClickedOk();
    void OnBnClickedCancel();
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnVariableSelChange(wxCommandEvent& event);
    void OnVariableDblClk(wxCommandEvent& event);
    void OnCatalogueDblClk(wxCommandEvent& event);
    // Tries to take the interpreter; true once it is held.
    bool TryHoldInterpreter();
    void EnableOk(bool enable);
    // Between two statements of a run: lets the toolkit dispatch what is waiting, at most every
    // few milliseconds so that it costs the run little.
    bool PumpDuringRun();
    // After a run that failed or paused: the stop line marked, the caret on it; returns it.
    int MarkStopLine();
    void RemoveStopMarkers();
    void RemoveAllBreakpoints();
    void ShowBreakpoints(bool show, std::uint32_t marginColour);
    void CreateTabStrip();
    // Where the window with its template size would leave the work area, its panes give up room
    // until it fits; where they cannot give enough, the panel scrolls over the rest.
    void FitOnScreen(wxScrolled<wxPanel>& panel, const wxSize& templateSize);
    // Step and Continue are tabs only while a run is paused.
    void EnablePauseTabs(bool enable);
    // Tab 1, Debug, selected again after one of the debugger's tabs was pressed.
    void SelectDebugTab();
    void UpdateRunControls(wxUpdateUIEvent& event);

    // Commands beside runs (ScriptEditorCommands.cpp).
    void OpenScriptFile(const std::wstring& folder, const std::wstring& title);
    static void OpenFolder(const std::wstring& folder);
    // OK in User Library mode: the library of the last clean run is stored and the parked script
    // comes back; a library that cannot be saved is said so and the mode stays.
    void SaveUserLibrary();
    // Back from User Library mode to the parked script, the library's names coloured anew.
    void LeaveUserLibrary();
    void OnContextMenu(wxContextMenuEvent& event);
    void UpdateCommandControls(wxUpdateUIEvent& event);

    wxWindow* m_pParent = nullptr;
    wxPanel* m_pPanel = nullptr;
    bool m_bDebugMode = false;
    bool m_bPaused = false;
    bool m_bInRun = false;
    bool m_bBlinkCursor = true;
    bool m_bHoldsInterpreter = false;
    bool m_bOkEnabled = false;
    bool m_bUserLibraryMode = false;  // the text is the User Library's source
    // The file name Save proposes, the form it writes, and the script parked during User
    // Library mode.
    CScriptFileState m_FileState;
    // The library's function names when its editing began: their colours go when it ends.
    std::vector<std::wstring> m_LibraryFunctionNames;
    // The text of the last run that ended without error: what OK accepts.
    std::string m_strCleanText;
    wxTimer m_IdleTimer;
    wxTimer m_HoldTimer;  // retries taking the interpreter while a macro run holds it
    std::unique_ptr<wxGUIEventLoop> m_pModalLoop;
    int m_nModalResult = 0;
    std::chrono::steady_clock::time_point m_NextPump;

    wxDECLARE_EVENT_TABLE();
};
