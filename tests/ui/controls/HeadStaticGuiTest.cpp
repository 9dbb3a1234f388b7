// The coloured caption: its colours by alignment, its centred text, and its blink on timer.
#include "platform/ui/WxUiDispatcher.h"
#include "tests/support/WxTestMain.h"
#include "tests/support/RenderedPixels.h"
#include "ui/controls/DcDrawing.h"
#include "ui/controls/HeadStatic.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/weakref.h>

namespace {

using testsupport::InkColour;
using testsupport::IsNear;
using testsupport::PixelAt;

class HeadStaticTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::InstallUiDispatcher(&dispatcher);
        frame = new wxFrame(nullptr, wxID_ANY, "Captions", wxPoint(50, 50), wxSize(400, 100));
        auto* panel = new wxPanel(frame);
        caption = new CHeadStatic(panel, 1036, "Rec", wxPoint(10, 10), wxSize(300, 13));
    }
    void TearDown() override
    {
        const wxWeakRef<wxFrame> closing(frame);
        frame->Destroy();
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !closing; }));
        platform::InstallUiDispatcher(nullptr);
    }

    wxImage Render() const
    {
        return testsupport::RenderToImage(caption->GetClientSize(), [&](wxDC& dc) { caption->PaintTo(dc); });
    }

    platform::WxUiDispatcher dispatcher;
    wxFrame* frame = nullptr;
    CHeadStatic* caption = nullptr;
};

TEST_F(HeadStaticTest, ColoursFollowTheTemplateAlignmentAndTheBlinkPhase)
{
    const uint32_t buttonFace = ColorrefOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const struct {
        int alignVariant;
        uint32_t colour;
        int blinkPhase;
        uint32_t fill;
        uint32_t text;
    } cases[] = {
        {0, 0xE99856, 0, 0xE99856, 0xFFFFFF},  // the default colour
        {0, 0x618E5B, 0, 0x618E5B, 0xFFFFFF},
        {1, 0x618E5B, 0, 0x8080C0, 0xFFFFFF},  // centred: its own colour, whatever the owner sets
        {2, 0x618E5B, 0, 0xC08080, 0xFFFFFF},
        {1, 0x618E5B, 1, buttonFace, 0x404040},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.alignVariant << " blink " << test.blinkPhase);
        caption->alignVariant = test.alignVariant;
        caption->colour = test.colour;
        caption->blinkPhase = test.blinkPhase;
        const wxImage image = Render();
        EXPECT_EQ(PixelAt(image, 2, 2), test.fill);
        EXPECT_TRUE(IsNear(InkColour(image, wxRect(120, 0, 60, 13), test.fill), test.text));
        // Centred: nothing near the ends.
        EXPECT_EQ(InkColour(image, wxRect(0, 0, 100, 13), test.fill), test.fill);
        EXPECT_EQ(InkColour(image, wxRect(200, 0, 100, 13), test.fill), test.fill);
    }
}

TEST_F(HeadStaticTest, EveryTimerTickSwitchesTheBlinkPhaseOnScreen)
{
    auto screenFill = [&] {
        const wxPoint corner = caption->ClientToScreen(wxPoint(2, 2));
        return PixelAt(testsupport::GrabScreen(wxRect(corner, wxSize(1, 1))), 0, 0);
    };
    frame->Show();
    // Shown, placed by the window manager and painted.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return frame->IsShownOnScreen() && screenFill() == 0xE99856u; }))
        << std::hex << screenFill();

    caption->SetTimer(1, 40);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return caption->blinkPhase == 1; }));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return caption->blinkPhase == 0; }));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return caption->blinkPhase == 1; }));
    caption->KillTimer(1);
    const uint32_t buttonFace = ColorrefOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return screenFill() == buttonFace; })) << std::hex << screenFill();
    EXPECT_EQ(caption->blinkPhase, 1) << "no tick after the timer was killed";
}

}  // namespace
