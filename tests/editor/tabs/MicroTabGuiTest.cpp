// The debugger's tab strip as the editor sets it up: clicks land on the tab drawn under the
// pointer, disabled tabs take no room, its notifications on press and release, and its colours.
#include "editor/tabs/MicroTab.h"
#include "tests/support/PointerInput.h"
#include "tests/support/RenderedPixels.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>

namespace {

using testsupport::PixelAt;

constexpr uint32_t StepColour = 0x4B5434;
constexpr uint32_t ContinueColour = 0x0A0AC8;

struct Notification {
    int selected;
    bool buttonUp;
};

class MicroTabTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Tabs", wxPoint(60, 60), wxSize(600, 200));
        auto* panel = new wxPanel(frame);
        auto* tabPlaceholder = new wxStaticText(panel, 1056, "", wxPoint(10, 10), wxSize(500, 22));
        auto* console = new wxStaticText(panel, 1053, "", wxPoint(10, 80), wxSize(500, 60));
        ASSERT_EQ(strip.CreateInPlace(tabPlaceholder, panel, console), 1);
        EXPECT_FALSE(tabPlaceholder->IsShown());
        for (const char* label : {"Output", "Debug", "Toggle BP", "Clear All BP", "[Step]", "Continue..."})
            strip.AddTab(label);
        for (int tab = 2; tab <= 5; ++tab)
            strip.EnableTab(tab, false);
        strip.m_bNotifyOnButtonUp = true;
        strip.m_clrPressedBack = ContinueColour;
        strip.m_clrColouredText = 0xFFFFFF;
        strip.SetTabColor(5, ContinueColour);
        strip.SetTabColor(4, StepColour);
        strip.SelectTab(0);
        panel->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
            if (event.GetId() == ID_MICROTAB)
                notifications.push_back({strip.m_nSelected, strip.m_bButtonUp});
        });
    }
    void TearDown() override
    {
        frame->Destroy();
        testsupport::PumpUntil([] { return wxTopLevelWindows.empty(); }, 2000);
    }

    wxImage Render()
    {
        return testsupport::RenderToImage(strip.GetClientSize(), [&](wxDC& dc) { strip.PaintTo(dc); });
    }
    // The drawn extent of each tab on a row through the tabs, from the fills' colour changes.
    std::vector<std::pair<int, int>> DrawnTabs(const wxImage& image, std::vector<uint32_t> fills)
    {
        std::vector<std::pair<int, int>> tabs;
        const int y = image.GetHeight() - 4;
        for (uint32_t fill : fills) {
            int left = -1, right = -1;
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (PixelAt(image, x, y) == fill) {
                    if (left < 0)
                        left = x;
                    right = x;
                }
            }
            tabs.push_back({left, right});
        }
        return tabs;
    }
    bool Click(int x)
    {
        const size_t before = notifications.size();
        return testsupport::ClickAt(sim, &strip, wxPoint(x, strip.GetClientSize().y - 4)) &&
               testsupport::PumpUntil([&] { return notifications.size() >= before + 2; }, testsupport::InputWaitMs);
    }

    wxFrame* frame = nullptr;
    CMicroTab& strip = *new CMicroTab;  // a child window: its parent deletes it
    std::vector<Notification> notifications;
    wxUIActionSimulator sim;
};

TEST_F(MicroTabTest, SitsAboveTheConsoleAndDisabledTabsTakeNoRoom)
{
    EXPECT_EQ(strip.GetRect(), wxRect(10, 58, 500, 22));
    // Before the first paint every tab is 10 pixels wide.
    EXPECT_EQ(strip.HitTest(5), 0);
    EXPECT_EQ(strip.HitTest(15), 1);
    EXPECT_EQ(strip.HitTest(25), -1);

    // Own colours make every tab's drawn extent visible.
    strip.SetTabColor(1, 0x102030);
    strip.SetTabColor(2, 0x203040);
    strip.SelectTab(-1);
    auto tabs = DrawnTabs(Render(), {0x102030, 0x203040});
    EXPECT_EQ(tabs[1], std::make_pair(-1, -1));  // disabled: not drawn
    const int debugEnd = tabs[0].second;
    EXPECT_EQ(PixelAt(Render(), debugEnd + 1, strip.GetClientSize().y - 4), strip.m_clrBack);

    strip.EnableTab(2, true);
    tabs = DrawnTabs(Render(), {0x102030, 0x203040});
    EXPECT_EQ(tabs[1].first, debugEnd + 1);  // "Toggle BP" right after "Debug"
    EXPECT_EQ(strip.HitTest(debugEnd), 1);
    EXPECT_EQ(strip.HitTest(debugEnd + 1), 2);
    EXPECT_EQ(strip.HitTest(tabs[1].second + 1), -1);
}

TEST_F(MicroTabTest, ClicksLandOnTheTabDrawnUnderThePointer)
{
    strip.SetTabColor(0, 0x102030);
    strip.SetTabColor(1, 0x203040);
    strip.SelectTab(-1);
    frame->Show();
    ASSERT_TRUE(testsupport::WaitUntilPlaced(&strip));
    std::vector<std::pair<int, int>> tabs;
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        tabs = DrawnTabs(testsupport::GrabScreen(wxRect(strip.GetScreenPosition(), strip.GetClientSize())),
                         {0x102030, 0x203040});
        return tabs[0].first > 0 && tabs[1].first > 0;
    }, testsupport::InputWaitMs));
    ASSERT_EQ(tabs[1].first, tabs[0].second + 1);

    const struct {
        int x;
        int selected;
    } cases[] = {
        {tabs[0].second, 0},      // the last pixel of "Output" on screen
        {tabs[1].first, 1},       // the first of "Debug"
        {tabs[0].first, 0},
        {tabs[1].second, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.x);
        notifications.clear();
        ASSERT_TRUE(Click(test.x));
        ASSERT_EQ(notifications.size(), 2u);
        EXPECT_EQ(notifications[0].selected, test.selected);
        EXPECT_FALSE(notifications[0].buttonUp);
        EXPECT_EQ(notifications[1].selected, test.selected);
        EXPECT_TRUE(notifications[1].buttonUp);
    }

    // Beside the tabs: no press notification, but the release still notifies.
    notifications.clear();
    ASSERT_TRUE(testsupport::ClickAt(sim, &strip, wxPoint(tabs[1].second + 20, strip.GetClientSize().y - 4)));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !notifications.empty(); }, testsupport::InputWaitMs));
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_TRUE(notifications[0].buttonUp);
    EXPECT_FALSE(strip.HasCapture());
}

TEST_F(MicroTabTest, OwnColoursSelectedAndUnderTheMouse)
{
    for (int tab = 2; tab <= 5; ++tab)
        strip.EnableTab(tab, true);
    strip.SelectTab(5);
    const int y = strip.GetClientSize().y - 4;
    wxImage image = Render();
    EXPECT_GT(testsupport::CountPixels(image, wxRect(0, y, image.GetWidth(), 1), 0x0909B4), 20);  // 0.9 darker
    EXPECT_GT(testsupport::CountPixels(image, wxRect(0, y, image.GetWidth(), 1), StepColour), 20);

    frame->Show();
    ASSERT_TRUE(testsupport::WaitUntilPlaced(&strip));
    strip.SelectTab(0);
    strip.Update();
    const int stepX = [&] {
        const wxImage painted = Render();
        for (int x = 0; x < painted.GetWidth(); ++x)
            if (PixelAt(painted, x, y) == StepColour)
                return x + 5;
        return -1;
    }();
    ASSERT_GT(stepX, 0);
    strip.SetTabColor(4, ContinueColour);
    ASSERT_TRUE(testsupport::PointAt(sim, &strip, wxPoint(stepX, y)));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return PixelAt(Render(), stepX, y) == 0x5454FF; }, testsupport::InputWaitMs));

    // Disabling the selected tab leaves none selected; indexes outside the tabs change nothing.
    strip.EnableTab(0, false);
    EXPECT_EQ(strip.m_nSelected, -1);
    strip.EnableTab(-1, false);
    strip.SetTabColor(-1, 0x123456);
    strip.EnableTab(6, false);
    EXPECT_EQ(strip.HitTest(strip.GetClientSize().x / 2) >= 0, true);
}

TEST_F(MicroTabTest, OneTabOrNone)
{
    CMicroTab* single = new CMicroTab;
    auto* placeholder = new wxStaticText(frame, wxID_ANY, "", wxPoint(0, 0), wxSize(100, 20));
    ASSERT_EQ(single->CreateInPlace(placeholder, frame), 1);
    int sent = 0;
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++sent; });
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(wxPoint(8, 10));
    single->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(single->m_nSelected, -1);
    single->AddTab("Only");
    single->m_nSelected = 3;
    single->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(single->m_nSelected, 0);
    EXPECT_EQ(sent, 0);
    EXPECT_FALSE(single->HasCapture());
}

}  // namespace
