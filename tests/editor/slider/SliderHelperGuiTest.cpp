// The slider helper as a person uses it: opened on a selected call, fields typed, the preview's
// bounds dragged with the mouse, and OK handing back the selection with only its call changed;
// and on a slider drawn on the screen: captured through the capture window, Test clicking it at
// the start, middle and end (a small window of another connection logs the clicks) and the
// pointer put back.
//
// The screen helpers first: Xlib defines None as a macro.
#include "tests/support/ScreenDriver.h"

#include "editor/slider/SliderHelperDlg.h"

#include "editor/slider/SliderAdjustWnd.h"
#include "platform/ui/DialogTemplate.h"
#include "res/SliderHelperDialogTemplate.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PointerInput.h"
#include "tests/support/RenderedPixels.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/imagpng.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

using testsupport::WaitFor;
using testsupport::Xdotool;

// A slider of "another program": a window on a connection of its own, above the managed
// windows, that draws a track with a handle and logs where the left button went down.
class LoggedSlider {
public:
    LoggedSlider(const wxRect& rect) : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        const int screen = DefaultScreen(m_display);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0xE0E0E0;
        attributes.event_mask = ButtonPressMask | ExposureMask;
        m_window = XCreateWindow(m_display, RootWindow(m_display, screen), rect.x, rect.y, rect.width, rect.height, 0,
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
        m_rect = rect;
    }
    ~LoggedSlider()
    {
        if (!m_display)
            return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }

    // Draws the track and handle again (the window has no pixmap) and takes the logged presses.
    std::vector<wxPoint> Presses()
    {
        while (m_display && XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == ButtonPress && event.xbutton.button == Button1)
                m_presses.emplace_back(event.xbutton.x_root, event.xbutton.y_root);
        }
        if (m_display) {
            GC gc = XCreateGC(m_display, m_window, 0, nullptr);
            XSetForeground(m_display, gc, 0x505050);
            XFillRectangle(m_display, m_window, gc, 60, m_rect.height / 2 - 2, m_rect.width - 120, 4);
            XSetForeground(m_display, gc, 0x3070D0);
            XFillRectangle(m_display, m_window, gc, 120, m_rect.height / 2 - 12, 14, 24);
            XFreeGC(m_display, gc);
            XFlush(m_display);
        }
        return m_presses;
    }

private:
    Display* m_display;
    Window m_window = 0;
    wxRect m_rect;
    std::vector<wxPoint> m_presses;
};

wxPoint PointerPosition()
{
    Display* display = XOpenDisplay(nullptr);
    Window root = 0, child = 0;
    int x = -1, y = -1, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
    XCloseDisplay(display);
    return {x, y};
}

class SliderHelperTest : public testing::Test {
protected:
    // Runs the dialog on the selection; the steps run inside its modal loop once it shows. A
    // dialog the steps fail to end is ended by the guard, and the test fails.
    int Run(const std::wstring& selection, const std::function<void()>& steps)
    {
        dialog.m_strText = selection;
        bool guarded = false;
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            guarded = true;
            if (dialog.IsModal())
                dialog.EndModal(wxID_ABORT);
        });
        guard.StartOnce(testsupport::TimeBound(60000));
        wxTheApp->CallAfter([&] {
            if (!WaitUntilShown()) {
                ADD_FAILURE() << "the slider helper did not show";
                dialog.EndModal(wxID_ABORT);
                return;
            }
            steps();
        });
        const int result = dialog.DoModal();
        EXPECT_FALSE(guarded) << "the steps did not end the dialog";
        return result;
    }

    bool WaitUntilShown()
    {
        return testsupport::WaitUntilPlaced(&dialog);
    }

    wxWindow* Find(int id) const { return platform::FindTemplateControl(dialog, id); }
    wxString Text(int id) const { return dynamic_cast<wxTextCtrl*>(Find(id))->GetValue(); }

    void Click(int id) { ASSERT_TRUE(testsupport::ClickButton(sim, Find(id))); }

    void TypeInto(int id, const char* text)
    {
        auto* edit = dynamic_cast<wxTextCtrl*>(Find(id));
        edit->SetFocus();
        edit->SelectAll();
        testsupport::PumpUntil([&] { return edit->HasFocus(); });
        sim.Text(text);
        testsupport::PumpUntil([&] { return edit->GetValue() == text; });
    }

    // With the button down, moves the pointer to a client point of the preview and waits until
    // the preview has taken the move there.
    bool DragTo(wxPoint point)
    {
        CSliderAdjustWnd* preview = dialog.m_Preview;
        if (wxGetMousePosition() == preview->ClientToScreen(point))
            return true;
        struct MotionSeen {
            wxPoint last{-1, -1};
            void OnMotion(wxMouseEvent& event)
            {
                last = event.GetPosition();
                event.Skip();
            }
        } seen;
        preview->Bind(wxEVT_MOTION, &MotionSeen::OnMotion, &seen);
        const bool moved = testsupport::PointAt(sim, preview, point) &&
                           testsupport::PumpUntil([&] { return seen.last == point; }, testsupport::InputWaitMs);
        preview->Unbind(wxEVT_MOTION, &MotionSeen::OnMotion, &seen);
        return moved;
    }

    // Drags with the left button from one client point of the preview to another.
    void Drag(wxPoint from, wxPoint to)
    {
        CSliderAdjustWnd* preview = dialog.m_Preview;
        ASSERT_TRUE(testsupport::PointAt(sim, preview, from));
        sim.MouseDown();
        testsupport::PumpUntil([&] { return preview->m_Model.m_bDragging; });
        for (int step = 1; step <= 5; ++step)
            ASSERT_TRUE(DragTo(from + (to - from) * step / 5));
        sim.MouseUp();
        testsupport::PumpUntil([&] { return !preview->m_Model.m_bDragging; });
    }

    CSliderHelperDlg dialog{nullptr};
    wxUIActionSimulator sim;
};

TEST_F(SliderHelperTest, OpensOnASelectedVerticalCallAndOkGivesItBackExactly)
{
    const int result = Run(L"DefineSliderY(10,20,30,400)", [&] {
        EXPECT_TRUE(dynamic_cast<wxRadioButton*>(Find(IDC_SLIDER_VERTICAL))->GetValue());
        EXPECT_EQ(Text(IDC_SLIDER_X), "10");
        EXPECT_EQ(Text(IDC_SLIDER_Y), "20");
        EXPECT_EQ(Text(IDC_SLIDER_WIDTH), "30");
        EXPECT_EQ(Text(IDC_SLIDER_HEIGHT), "400");
        EXPECT_EQ(Text(IDC_SLIDER_DEFINE), "DefineSliderY(10,20,30,400)");
        Click(wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetReplacementText(), L"DefineSliderY(10,20,30,400)");
}

TEST_F(SliderHelperTest, AnEmptySelectionStartsFromTheDefaults)
{
    const int result = Run(L"", [&] {
        EXPECT_EQ(Text(IDC_SLIDER_DEFINE), "DefineSlider(0,0,100,30)");
        EXPECT_EQ(Text(IDC_SLIDER_SETPOS), "fPos = 30.0 ");
        EXPECT_EQ(Text(IDC_SLIDER_POSITIONS), "nPos[] = { }");
        Click(wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST_F(SliderHelperTest, DraggedBoundsAndMarksReplaceOnlyTheCall)
{
    const int result = Run(L"n = DefineSlider(100,200,120,30)\nSetSliderPos(n, 50)", [&] {
        CSliderAdjustModel& model = dialog.m_Preview->m_Model;
        ASSERT_TRUE(testsupport::PumpUntil([&] { return model.m_rcRightHandle.Width() > 0; }));
        // The right bound's grip 30 pixels to the left, the top bound's 10 down.
        const PreviewRect right = model.m_rcRightHandle;
        Drag({right.left + 5, right.top + 5}, {right.left - 25, right.top + 5});
        EXPECT_EQ(Text(IDC_SLIDER_WIDTH), "90");
        const PreviewRect top = model.m_rcTopHandle;
        Drag({top.left + 5, top.top + 5}, {top.left + 5, top.top + 15});
        EXPECT_EQ(Text(IDC_SLIDER_Y), "210");
        EXPECT_EQ(Text(IDC_SLIDER_HEIGHT), "20");
        EXPECT_EQ(Text(IDC_SLIDER_DEFINE), "DefineSlider(100,210,90,20)");

        // The handle put at the middle of the track, and marked with "+".
        const PreviewRect track = model.m_rcPosTrack;
        Drag({track.left + track.Width() / 2, track.top + 2}, {track.left + track.Width() / 2, track.top + 2});
        EXPECT_NEAR(model.m_fPos, 50.0f, 1.5f);
        Click(IDC_SLIDER_ADD_POSITION);
        Click(IDC_SLIDER_ADD_POSITION);
        const std::wstring mark = std::to_wstring(model.m_Marks.at(0));
        EXPECT_EQ(Text(IDC_SLIDER_POSITIONS), L"nPos[] = {" + mark + L"," + mark + L"}");

        dialog.Update();
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        const wxImage shot = testsupport::GrabScreen(dialog.GetScreenRect());
        EXPECT_TRUE(shot.SaveFile("slider-helper.png", wxBITMAP_TYPE_PNG));
        // The bound lines are drawn in red where the model put them.
        const wxPoint line = dialog.m_Preview->ClientToScreen(wxPoint(model.m_rcRightHandle.left + 5, 20)) -
                             dialog.GetScreenPosition();
        EXPECT_EQ(testsupport::PixelAt(shot, line.x, line.y), 0x0000FFu);

        TypeInto(IDC_SLIDER_X, "-40");
        Click(wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetReplacementText(), L"n = DefineSlider(-40,210,90,20)\nSetSliderPos(n, 50)");
}

TEST_F(SliderHelperTest, AFieldWithoutAnIntegerIsReportedAndOkStaysOpen)
{
    bool reported = false;
    const int result = Run(L"DefineSlider(1,2,3,4)", [&] {
        TypeInto(IDC_SLIDER_WIDTH, "3x");
        wxTEST_DIALOG(Click(wxID_OK), wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the integer message"));
        reported = true;
        EXPECT_TRUE(dialog.IsModal());
        TypeInto(IDC_SLIDER_WIDTH, "33");
        Click(wxID_OK);
    });
    EXPECT_TRUE(reported);
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetReplacementText(), L"DefineSlider(1,2,33,4)");
}

TEST_F(SliderHelperTest, ASizeNoImageCanHoldLeavesThePreviewEmpty)
{
    const int result = Run(L"DefineSlider(0,0,100000,100000)", [&] {
        EXPECT_FALSE(dialog.m_Preview->m_Image.HasPixels());
        EXPECT_EQ(Text(IDC_SLIDER_DEFINE), "DefineSlider(0,0,100000,100000)");
        Click(wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
}

TEST_F(SliderHelperTest, CaptureDragTestAndReplaceOnADrawnSlider)
{
    // Below the dialog, which the window manager centres on the 1920 x 1080 screen.
    LoggedSlider slider(wxRect(150, 950, 360, 40));
    slider.Presses();
    const int result = Run(L"vol = DefineSlider(1,2,3,4) // volume", [&] {
        CSliderAdjustModel& model = dialog.m_Preview->m_Model;

        // Capture: the area from (200, 955) to (460, 985) marked in the capture window. The
        // driver starts once the click on the button is over, so the grab it waits for is the
        // capture window's.
        Click(IDC_SLIDER_CAPTURE);
        std::thread driver([] {
            ASSERT_TRUE(WaitFor(testsupport::PointerIsGrabbed, 30000));
            ASSERT_TRUE(Xdotool("mousemove 200 955 mousedown 1 mouseup 1 mousemove 460 985"));
            ASSERT_TRUE(Xdotool("mousedown 1 mouseup 1"));
        });
        const bool captured = testsupport::PumpUntil([&] { return model.m_bCaptured; }, 40000);
        driver.join();
        ASSERT_TRUE(captured);
        // Back on the screen and active again before the pointer goes to it: shown again, the
        // dialog takes a while on a busy machine until the window manager has put it back.
        ASSERT_TRUE(testsupport::WaitUntilReadyForInput(dialog));
        EXPECT_EQ(Text(IDC_SLIDER_X), "200");
        EXPECT_EQ(Text(IDC_SLIDER_Y), "955");
        EXPECT_EQ(Text(IDC_SLIDER_WIDTH), "260");
        EXPECT_EQ(Text(IDC_SLIDER_HEIGHT), "30");
        // The definition waits for the next drag end, orientation change or OK.
        EXPECT_EQ(Text(IDC_SLIDER_DEFINE), "DefineSlider(1,2,3,4)");

        // The left bound dragged 10 pixels right: the slider starts at 210.
        // Once the preview has painted the capture, its grips stand 260 pixels apart.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return model.m_rcRightHandle.left - model.m_rcLeftHandle.left == 260; }));
        CSliderAdjustWnd* preview = dialog.m_Preview;
        const PreviewRect grip = model.m_rcLeftHandle;
        ASSERT_TRUE(testsupport::PointAt(sim, preview, wxPoint(grip.left + 5, grip.top + 5)));
        sim.MouseDown();
        testsupport::PumpUntil([&] { return model.m_bDragging; });
        ASSERT_TRUE(DragTo(wxPoint(grip.left + 15, grip.top + 5)));
        sim.MouseUp();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return Text(IDC_SLIDER_X) == "210"; }));
        EXPECT_EQ(Text(IDC_SLIDER_WIDTH), "250");
        EXPECT_EQ(Text(IDC_SLIDER_DEFINE), "DefineSlider(210,955,250,30)");
        dialog.Update();
        testsupport::SaveScreenshot("slider-helper-captured.png",
                                    {dialog.GetScreenPosition().x, dialog.GetScreenPosition().y,
                                     dialog.GetSize().x, dialog.GetSize().y});

        // Test: three clicks on the slider's centre line, then the pointer is back on Test.
        const wxRect test = platform::FindTemplateControl(dialog, IDC_SLIDER_TEST)->GetScreenRect();
        const wxPoint onTest(test.x + test.width / 2, test.y + test.height / 2);
        Click(IDC_SLIDER_TEST);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return slider.Presses().size() >= 3; }, 20000));
        EXPECT_EQ(slider.Presses(), (std::vector<wxPoint>{{210, 970}, {335, 970}, {460, 970}}));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return PointerPosition() == onTest; }, 5000));
        ASSERT_TRUE(testsupport::WaitUntilReadyForInput(dialog));

        Click(wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetReplacementText(), L"vol = DefineSlider(210,955,250,30) // volume");
}

}  // namespace
