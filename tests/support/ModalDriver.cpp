#include "tests/support/ModalDriver.h"

#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/time.h>
#include <wx/toplevel.h>

namespace testsupport {

namespace {

constexpr int kPollMs = 20;

}  // namespace

bool IsReadyForInput(wxTopLevelWindow& window)
{
    return window.IsShownOnScreen() && window.IsActive() && window.GetScreenRect().width > 0;
}

bool WaitUntilReadyForInput(wxTopLevelWindow& window, int timeoutMs)
{
    return PumpUntil([&] { return IsReadyForInput(window); }, timeoutMs);
}

wxDialog* FindModalDialog()
{
    wxDialog* found = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal())
            found = dialog;  // the list is in creation order: the last one is the innermost
    }
    return found;
}

ModalDriver::ModalDriver(std::function<void(wxDialog&)> steps, int timeoutMs)
    : ModalDriver(wxString(), std::move(steps), timeoutMs)
{
}

ModalDriver::ModalDriver(const wxString& title, std::function<void(wxDialog&)> steps, int timeoutMs)
    : m_title(title), m_steps(std::move(steps)), m_timeoutMs(timeoutMs), m_startMs(wxGetLocalTimeMillis().GetValue())
{
    m_timer.Bind(wxEVT_TIMER, &ModalDriver::OnTick, this);
    m_timer.Start(kPollMs);
}

ModalDriver::~ModalDriver()
{
    m_timer.Stop();
}

bool ModalDriver::WaitUntilDone()
{
    return PumpUntil([&] { return m_done; }, m_timeoutMs * 2 + 1000);
}

void ModalDriver::OnTick(wxTimerEvent&)
{
    if (m_done || m_running)
        return;
    const long long waited = wxGetLocalTimeMillis().GetValue() - m_startMs;
    wxDialog* dialog = FindModalDialog();
    if (dialog && !m_title.empty() && dialog->GetTitle() != m_title)
        dialog = nullptr;
    if (!dialog || !IsReadyForInput(*dialog)) {
        if (waited > m_timeoutMs) {
            m_timer.Stop();
            m_done = true;
            ADD_FAILURE() << "no modal dialog \"" << m_title.utf8_str() << "\" became ready for input";
            if (dialog)
                dialog->EndModal(wxID_CANCEL);
        }
        return;
    }
    m_timer.Stop();
    m_running = true;
    const wxWindowID id = dialog->GetId();
    m_steps(*dialog);
    // The steps should have ended it; a dialog that stays is ended here, and the test fails.
    if (!PumpUntil([&] { return FindModalDialog() != dialog || !dialog->IsModal(); }, m_timeoutMs)) {
        ADD_FAILURE() << "the modal dialog \"" << dialog->GetTitle().utf8_str() << "\" (id " << id
                      << ") did not end: ended by the test";
        dialog->EndModal(wxID_CANCEL);
    }
    m_running = false;
    m_done = true;
}

}  // namespace testsupport
