// The "Define Shortcut" dialog: captures one key with the modifiers held with it, for a
// Keyboard Shortcut command. The caller sets the public in-members, runs DoModal and on IDOK
// reads m_bEditMacroRequested, m_Command and m_strShortcut. Every key press is taken as the
// shortcut (Enter, Esc and Tab too), so the dialog is ended with the mouse. While it is the
// main dialog's learn target, a pad press or knob turn is taken as the key as well.
#pragma once

#include "core/model/MacroCommand.h"
#include "platform/x11/HeldModifierKeys.h"
#include "platform/system/MessageWindow.h"

#include <wx/dialog.h>

#include <string>

class CHeadStatic;
class wxButton;
class wxTextCtrl;

class CSimpleKeyDlg : public wxDialog, public platform::MessageWindow {
public:
    CSimpleKeyDlg() = default;

    // Makes the window from template 131 and runs it modally: IDOK or IDCANCEL.
    int DoModal(wxWindow* parent = nullptr);

    // Takes the key (a virtual key, or a trigger code sent by the MIDI dispatch) with the
    // modifiers held now: the shortcut edit and m_strShortcut show it, m_Command keeps it.
    int64_t CaptureKey(int virtualKey);
    // The same with the modifiers of a key press.
    int64_t CaptureKey(int virtualKey, const platform::HeldModifierKeys& modifiers);

    int m_bEditMacroRequested = 0;  // out: ended with "or Edit Macro ..."
    int m_bHideEditMacro = 0;       // in: no "or Edit Macro ..." button
    CMacroCommand m_Command;        // out: kind 0 with the key and modifiers; no key until one is pressed
    std::wstring m_strShortcut;     // out: the modifier words and the key name
    int m_bCapture = 0;             // in: key presses are captured while set
    std::wstring m_strDeviceName;   // in: control 1002
    wxTextCtrl* m_ShortcutEdit = nullptr;  // control 1003
    std::wstring m_strTriggerText;  // in: control 1004, "Note: 36" form
    wxButton* m_EditMacroButton = nullptr;  // control 1021
    CHeadStatic* m_PromptCaption = nullptr;  // control 1024

protected:
    int64_t OnWindowMessage(const platform::WindowMessage& message) override;

private:
    bool Create(wxWindow* parent);
    bool OnInitDialog();
    void DoDataExchange(bool saveAndValidate);
    void OnCharHook(wxKeyEvent& event);
    void OnBnClickedEditMacro(wxCommandEvent& event);
    void OnBnClickedOk(wxCommandEvent& event);
    // Esc is a shortcut here, so the toolkit does not tie Cancel to it: the button ends the
    // dialog itself.
    void OnBnClickedCancel(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
