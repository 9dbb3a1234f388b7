// The macro editor "Macro": the modal dialog in which the user edits one macro of the set, its
// name, threshold, light-touch and pad-colour options and its list of commands. It works on the
// macro itself: adding, deleting, moving and editing commands, and the option actions, change
// the macro at once. Cancel puts the macro back as it was when the editor opened.
//
// The class is split by responsibility: CommandDlg.cpp (opening, the list and the panel, the
// options, ending), CommandDlgCommands.cpp (adding, editing, deleting and moving commands),
// CommandDlgEditors.cpp (one editor per command kind) and CommandDlgFiles.cpp (Export and
// Import of single-macro files).
#pragma once

#include "ui/macro-editor/MenuBitmapList.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>
#include <string>
#include <vector>

class CBasic;
class CGridListBox;
class CHeadStatic;
class CMacro;
class CMacroCommand;
class CPadwrightDlg;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;

// Timers of the macro editor; each is killed when it fires.
constexpr int TIMER_EDIT_SCRIPT_AT_OPEN = 1;
constexpr int TIMER_SEND_PAD_COLOUR = 2;

class CCommandDlg : public wxDialog {
public:
    CCommandDlg();
    ~CCommandDlg() override;

    // Builds the window on template 130 over the parent (the main window), runs it and
    // returns how it ended: wxID_OK for Ok and Cancel, wxID_CANCEL for Esc and the close box.
    // While it runs the main dialog holds the macro for it.
    int DoModal(wxWindow* parent);

    // Moves the members into the controls (false) or the controls into the members (true);
    // false when a field holds no valid number, which the user is told.
    bool UpdateData(bool saveAndValidate);

    // ---- In: set by the caller before DoModal ------------------------------------------------
    CMacro* m_pMacro = nullptr;              // changed in place
    CPadwrightDlg* m_pMainDlg = nullptr;
    CBasic* m_pBasic = nullptr;              // handed on to the script editor
    int m_bScriptMode = 0;                   // a Script command is added and its editor opens
    std::wstring m_strTriggerLabel;          // in: the device's display name; control 1002
    std::wstring m_strDeviceId;
    int m_nOutputPort = 0;

    // ---- The dialog's state -------------------------------------------------------------------
    std::vector<CMacroCommand*> m_CommandRows;  // the macro's commands in row order, not owned
    CMacroCommand* m_pSelectedCommand = nullptr;  // never outlives its command
    int m_nSelectedKind = -1;
    int m_nNewCommandKind = 0;
    CMenuBitmapList m_MenuBitmaps;
    std::wstring m_strDeviceName;
    // Members of the controls.
    std::wstring m_strCommandText;  // 1020
    std::wstring m_strName;         // 1003
    int m_nDelayMs = 0;             // 1004
    int m_nThreshold = 0;           // 1063, 0..127
    int m_bLightTouch = 0;          // 1065
    int m_nPadColourCode = 0;       // 1067, 0..127
    int m_bSetPadColour = 0;        // 1066
    int m_nPadColourChannel = 0;    // 1068, 0..15
    int m_bRightClick = 0;          // 1076
    // Controls, bound when the window is made; they belong to it.
    CGridListBox* m_CommandList = nullptr;     // 1000
    wxStaticText* m_DelayLabel = nullptr;      // 1018
    CHeadStatic* m_CommandHeader = nullptr;    // 1023
    wxButton* m_EditCommandButton = nullptr;   // 1021
    CHeadStatic* m_TriggerCaption = nullptr;   // 1025
    CHeadStatic* m_SequenceCaption = nullptr;  // 1024
    wxButton* m_AddCommandButton = nullptr;    // 1014
    wxTextCtrl* m_DelayEdit = nullptr;         // 1004
    wxTextCtrl* m_CommandTextEdit = nullptr;   // 1020
    wxStaticText* m_MsLabel = nullptr;         // 1029
    wxButton* m_DeleteButton = nullptr;        // 1015
    wxStaticText* m_DescriptionText = nullptr; // 1064
    wxComboBox* m_PadChannelCombo = nullptr;   // 1068
    wxTextCtrl* m_PadColourEdit = nullptr;     // 1067
    wxCheckBox* m_SetPadColourCheck = nullptr; // 1066
    wxCheckBox* m_LightTouchCheck = nullptr;   // 1065
    wxTextCtrl* m_ThresholdEdit = nullptr;     // 1063
    wxStaticText* m_ColourCodeLabel = nullptr; // 1070
    wxStaticText* m_ChannelLabel = nullptr;    // 1071
    wxCheckBox* m_RightClickCheck = nullptr;   // 1076

    // ---- The list and the panel (CommandDlg.cpp) ----------------------------------------------
    void FillCommandList();
    void UpdateCommandPanel();

    // ---- Kind editors (CommandDlgEditors.cpp) -------------------------------------------------
    void EditKeyboardShortcut(CMacroCommand* command);
    void EditMouseClick(CMacroCommand* command);
    void EditMatchAndClick(CMacroCommand* command);
    void EditTypeText(CMacroCommand* command);
    static void EditRunOrOpen(wxWindow* parent, CMacroCommand* command, int kind);
    static void EditSwapSet(wxWindow* parent, CMacroCommand* command);
    void EditMacroBlockLabel(CMacroCommand* command);
    void EditActivateWindow(CMacroCommand* command);
    void EditScript(CMacroCommand* command);

    // ---- Handlers -----------------------------------------------------------------------------
    void OnLbnSelchangeCommandList(wxCommandEvent& event);
    void OnLbnDblclkCommandList(wxCommandEvent& event);
    void OnBnClickedAddCommand(wxCommandEvent& event);
    void OnBnClickedDeleteCommand(wxCommandEvent& event);
    void OnBnClickedEditCommand(wxCommandEvent& event);
    void OnEnChangeDelay(wxCommandEvent& event);
    void OnBnClickedOk(wxCommandEvent& event);
    void OnBnClickedCancel(wxCommandEvent& event);
    void OnBnClickedExport(wxCommandEvent& event);
    void OnBnClickedImport(wxCommandEvent& event);
    void OnBnClickedUp(wxCommandEvent& event);
    void OnBnClickedDown(wxCommandEvent& event);
    void OnBnClickedLightTouch(wxCommandEvent& event);
    void OnBnClickedSetPadColour(wxCommandEvent& event);
    void OnCbnSelchangePadChannel(wxCommandEvent& event);
    void OnEnChangePadColourCode(wxCommandEvent& event);
    void OnBnClickedRightClick(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCharHook(wxKeyEvent& event);

private:
    bool Create(wxWindow* parent);
    void DoDataExchange(bool saveAndValidate, bool& valid);
    bool OnInitDialog();
    // The selection handler's work, also run after the list changed.
    void SelectionChanged();
    // Refills the list, selects the row (none when it does not exist) and runs the selection
    // handler.
    void RefillAndSelect(int row);
    // The option members into the macro: light touch, name, threshold and the pad colour.
    void CopyOptionsToMacro();
    // Swaps the selected command with its neighbour at the offset (-1 up, +1 down).
    void MoveSelectedCommand(int offset);
    // The editor of the selected kind, then the list anew.
    void EditSelectedCommand();
    // Appends a command of the chosen kind and opens its editor where the kind has one.
    void AddCommandOfKind(int kind, bool keyOffBlock);
    // A message box over the editor, with the program's name as its caption.
    int MessageBox(const std::wstring& text, long style);

    // What Cancel puts back: the macro's record as it was at opening. Kept in memory as well
    // as in "current.macro", so that a backup file that could not be written never brings
    // back the macro of an earlier opening.
    std::vector<std::uint8_t> m_Backup;
    wxTimer m_ScriptTimer;
    wxTimer m_PadColourTimer;

    wxDECLARE_EVENT_TABLE();
};
