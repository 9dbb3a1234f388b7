// The window that shows while the quick-macro recorder runs: it stays above other windows near
// the top right corner of the screen, its label blinks, and its Stop button ends the recording
// by sending WM_STOP_RECORDING to its owner, the main dialog. It has no close button; where the
// window manager gives it one anyway, closing it is Stop.
#pragma once

#include "core/engine/MainDialogView.h"
#include "platform/system/MessageWindow.h"

#include <wx/dialog.h>

#include <memory>

class CHeadStatic;

class CRecordingDlg : public wxDialog {
public:
    // The timer of the label that makes it blink.
    static constexpr int kBlinkTimer = 1;
    static constexpr int kBlinkMs = 500;

    explicit CRecordingDlg(platform::MessageWindow* owner) : m_pOwner(owner) {}

    // Makes the window from template 148 without a parent, so that it stays on the screen
    // while the main window is minimised or hidden; it is not shown yet.
    bool Create();
    // Places the window and starts the blinking; the window is shown without taking the
    // keyboard focus from the window the user is recording into.
    bool OnInitDialog();

    platform::MessageWindow* m_pOwner;
    CHeadStatic* m_Status = nullptr;  // control 1024

private:
    void DoDataExchange();
    void OnBnClickedStop(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void StopRecording();

    wxDECLARE_EVENT_TABLE();
};

// The recorder window as the main dialog holds it: made, initialised and shown at once;
// destroying the holder closes the window.
std::unique_ptr<RecordingView> CreateRecordingWindow(platform::MessageWindow* owner);
