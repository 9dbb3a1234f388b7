// The MIDI monitor: a small window that stays above the others and shows the last MIDI event
// the main dialog received (device identifier, a value line in a larger font, the kind of
// message), so that the user sees what each pad and knob sends. It swallows keys, so Esc and
// Enter do not close it; its close box tells its owner (WM_MONITOR_CLOSED), who destroys it.
#pragma once

#include "core/engine/MainDialogView.h"

#include <wx/dialog.h>

#include <memory>
#include <string>

class wxTextCtrl;

namespace platform {
class MessageWindow;
}

class CMonitorDlg : public wxDialog {
public:
    CMonitorDlg() = default;

    // Makes the window from template 152 with the parent; not shown yet.
    bool Create(wxWindow* parent);
    bool OnInitDialog();

    void ShowLines(const std::wstring& deviceId, const std::wstring& valueLine, const std::wstring& kindText);
    // The keys held now and the name of key 0 in the value line; the identifier and a summary
    // line too when the identifier is longer than 8 characters.
    void ShowDevice(const std::wstring& deviceId);

    platform::MessageWindow* m_pOwner = nullptr;  // told when the user closes the monitor
    wxFont m_ValueFont;                           // the value line's enlarged font
    wxTextCtrl* m_ValueEdit = nullptr;            // control 1002
    wxTextCtrl* m_DeviceIdEdit = nullptr;         // control 1003
    wxTextCtrl* m_KindEdit = nullptr;             // control 1004

private:
    void DoDataExchange();
    void OnClose(wxCloseEvent& event);
};

// The monitor as the main dialog holds it: made, initialised and shown with the main window as
// parent and owner; destroying the holder closes the window. Null when it cannot be made.
std::unique_ptr<MonitorView> CreateMonitorWindow(wxWindow& parent, platform::MessageWindow& owner);
