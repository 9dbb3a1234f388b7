// The GUI test harness itself: a real window opens on the private X server, a simulated click
// reaches its button, and the window closes again.
#include "tests/support/ModalDriver.h"
#include "tests/support/PointerInput.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

TEST(SmokeWindow, OpensAndTakesAClick)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Smoke", wxDefaultPosition, wxSize(300, 200));
    auto* button = new wxButton(frame, wxID_ANY, "Press", wxPoint(20, 20), wxSize(120, 40));
    bool clicked = false;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { clicked = true; });
    frame->Show();
    ASSERT_TRUE(testsupport::WaitUntilReadyForInput(*frame));

    wxUIActionSimulator sim;
    ASSERT_TRUE(testsupport::ClickAt(sim, button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2)));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return clicked; }));

    frame->Destroy();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !wxTopLevelWindows.Find(frame); }));
}
