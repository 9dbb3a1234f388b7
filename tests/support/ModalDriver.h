// Drives the modal dialog that the code under test is about to open. A modal dialog runs a
// loop of its own inside the call that opened it, so the test's steps run from a timer of that
// loop: once the dialog is shown, placed by the window manager and active, the steps run;
// when the dialog has not ended a generous while after them (or never appeared), the test
// fails and the dialog is ended here, so that no test can hang in it.
#pragma once

#include <wx/string.h>
#include <wx/timer.h>

#include <functional>

class wxDialog;
class wxTopLevelWindow;

namespace testsupport {

// The bound of a wait for a window: as generous as PumpUntil's.
constexpr int kWindowWaitMs = 30000;

// Shown, mapped, placed by the window manager and active, so that clicks and keys reach it.
bool IsReadyForInput(wxTopLevelWindow& window);
bool WaitUntilReadyForInput(wxTopLevelWindow& window, int timeoutMs = kWindowWaitMs);

// The innermost modal dialog that is open now, or null.
wxDialog* FindModalDialog();

class ModalDriver {
public:
    // The steps run with the dialog once it is ready; they should end it (a click on a
    // button). Start the driver, then do what opens the dialog.
    explicit ModalDriver(std::function<void(wxDialog&)> steps, int timeoutMs = kWindowWaitMs);
    // Drives only the modal dialog with this title, so that drivers for a dialog and the one it
    // opens can wait side by side.
    ModalDriver(const wxString& title, std::function<void(wxDialog&)> steps, int timeoutMs = kWindowWaitMs);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // The steps ran and the dialog ended (by them, or ended here after a failure).
    bool Done() const { return m_done; }
    // Pumps events until Done, within the bound; false when the dialog never came.
    bool WaitUntilDone();

private:
    void OnTick(wxTimerEvent& event);

    wxString m_title;  // empty: any dialog
    std::function<void(wxDialog&)> m_steps;
    int m_timeoutMs;
    long long m_startMs;
    bool m_done = false;
    bool m_running = false;
    wxTimer m_timer;
};

}  // namespace testsupport
