// The on-screen display on a real X server with a window manager: where it shows, that it
// leaves the active window alone and lets clicks through, when it goes, and how both styles look.
#include "tests/support/PointerInput.h"
#include "tests/support/RenderedPixels.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/WxTestMain.h"
#include "ui/dialogs/OsdWindow.h"

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/time.h>
#include <wx/weakref.h>

namespace {

class OsdWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A window under the whole bottom of the screen that keeps where it was clicked.
        const wxRect work = wxDisplay(0u).GetClientArea();
        target = new wxFrame(nullptr, wxID_ANY, "Beneath", wxPoint(work.x, work.GetBottom() - 300),
                             wxSize(work.width, 300));
        auto* panel = new wxPanel(target);
        panel->SetBackgroundColour(wxColour(40, 90, 160));
        panel->Bind(wxEVT_LEFT_DOWN, [this, panel](wxMouseEvent& event) {
            clicked.push_back(panel->ClientToScreen(event.GetPosition()));
        });
        target->Show();
        ASSERT_TRUE(testsupport::WaitUntilPlaced(target));
        // Window managers place a new window themselves; it is moved once it is up.
        target->Move(work.x, work.GetBottom() - 300);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return target->GetScreenRect().GetBottom() > work.GetBottom() - 50; }));
        osd = CreateOsdWindow();
        ASSERT_TRUE(osd);
    }
    void TearDown() override
    {
        osd.reset();
        const wxWeakRef<wxFrame> closing(target);
        target->Destroy();
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !closing; }));
    }
    const COsdWindow& Window() const { return dynamic_cast<const OsdWindowHolder&>(*osd).Window(); }
    COsdWindow& Window() { return dynamic_cast<OsdWindowHolder&>(*osd).Window(); }
    // The display's text is on the screen in its style's colour.
    bool ShowsItsText() const
    {
        const COsdWindow& window = Window();
        const wxRect placed = window.GetScreenRect();
        const uint32_t ink = window.normalStyle ? window.textColour : window.foreColour;
        return window.IsShownOnScreen()
               && testsupport::CountPixels(testsupport::GrabScreen(placed), wxRect(placed.GetSize()), ink) > 0;
    }

    wxFrame* target = nullptr;
    std::vector<wxPoint> clicked;
    std::unique_ptr<OsdView> osd;
    wxUIActionSimulator sim;
};

TEST_F(OsdWindowTest, ShowsAtTheBottomCentreWithoutFocusLetsClicksThroughAndGoesAfter800Ms)
{
    osd->ShowText(L"\r\n  Lights  On \n", OsdStyle::Normal);
    const wxLongLong shown = wxGetLocalTimeMillis();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Window().IsShownOnScreen(); }));
    EXPECT_EQ(Window().text, L"Lights  On");

    const wxRect work = wxDisplay(0u).GetClientArea();
    const wxRect placed = Window().GetScreenRect();
    EXPECT_NEAR(placed.x + placed.width / 2, work.x + work.width / 2, 1);
    EXPECT_EQ(placed.GetBottom() + 1, work.GetBottom() + 1 - 60);
    EXPECT_TRUE(target->IsActive());

    // A click on the display's middle reaches the window beneath.
    const wxPoint middle = placed.GetPosition() + placed.GetSize() / 2;
    sim.MouseMove(middle);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return wxGetMousePosition() == middle; }));
    ASSERT_TRUE(Window().IsShownOnScreen()) << "the display went before the click";
    sim.MouseClick();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return clicked == std::vector<wxPoint> {middle}; }));
    EXPECT_TRUE(target->IsActive());

    // It goes by itself, no sooner than 800 ms after the text.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !Window().IsShown(); }));
    EXPECT_GE((wxGetLocalTimeMillis() - shown).GetValue(), 790);
}

TEST_F(OsdWindowTest, BothStylesAreOutlinedText)
{
    for (const auto& [style, name] : {std::pair {OsdStyle::Normal, "osd-normal.png"}, std::pair {OsdStyle::Preview, "osd-preview.png"}}) {
        // The display goes 800 ms after its text, and a busy machine can take longer than that
        // to grab the screen: it stays up until the test has looked, then goes as usual once its
        // text is given again.
        const int showMs = Window().showMs;
        Window().showMs = 0;
        osd->ShowText(L"Volume Up", style);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return ShowsItsText(); }));
        const wxRect placed = Window().GetScreenRect();
        testsupport::SaveScreenshot(name, {placed.x - 10, placed.y - 10, placed.width + 20, placed.height + 20});
        Window().showMs = showMs;
        osd->ShowText(L"Volume Up", style);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !Window().IsShown(); }));
    }
}

}  // namespace
