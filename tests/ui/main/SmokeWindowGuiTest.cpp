// The GUI test harness itself: a real window opens on the private X server, a simulated click
// reaches its button, and the window closes again.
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
    ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->IsShownOnScreen(); }));
    testsupport::PumpFor(200);

    wxUIActionSimulator sim;
    const wxRect rect = button->GetScreenRect();
    sim.MouseMove(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
    testsupport::PumpFor(50);
    sim.MouseClick();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return clicked; }));

    frame->Destroy();
    testsupport::PumpFor(50);
}
