// The slider helper on a slider drawn on the screen: captured through the capture window, its
// bounds dragged, Test clicking it at the start, middle and end (a small window of another
// connection logs the clicks) and the pointer put back, and OK replacing only the call.
//
// GoogleTest and the screen helpers first: Xlib defines None as a macro.
#include "tests/support/ScreenDriver.h"

#include "editor/slider/SliderAdjustWnd.h"
#include "editor/slider/SliderHelperDlg.h"
#include "platform/ui/DialogTemplate.h"
#include "res/SliderHelperDialogTemplate.h"
#include "tests/support/WxTestMain.h"

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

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

TEST(SliderHelperCapture, CaptureDragTestAndReplace)
{
    // Below the dialog, which the window manager centres on the 1920 x 1080 screen.
    LoggedSlider slider(wxRect(150, 950, 360, 40));
    slider.Presses();

    CSliderHelperDlg dialog(nullptr);
    dialog.m_strText = L"vol = DefineSlider(1,2,3,4) // volume";
    wxUIActionSimulator sim;
    bool guarded = false;
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        guarded = true;
        if (dialog.IsModal())
            dialog.EndModal(wxID_ABORT);
    });
    guard.StartOnce(90000);

    const auto text = [&](int id) { return dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(dialog, id))->GetValue(); };
    const auto click = [&](int id) {
        const wxRect rect = platform::FindTemplateControl(dialog, id)->GetScreenRect();
        sim.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
        testsupport::PumpFor(50);
        sim.MouseClick();
    };

    wxTheApp->CallAfter([&] {
        ASSERT_TRUE(testsupport::PumpUntil([&] { return dialog.IsShownOnScreen() && dialog.IsActive(); }, 20000));
        testsupport::PumpFor(200);
        CSliderAdjustModel& model = dialog.m_Preview->m_Model;

        // Capture: the area from (200, 955) to (460, 985) marked in the capture window. The
        // driver starts once the click on the button is over, so the grab it waits for is the
        // capture window's.
        click(IDC_SLIDER_CAPTURE);
        std::thread driver([] {
            ASSERT_TRUE(WaitFor(testsupport::PointerIsGrabbed, 30000));
            ASSERT_TRUE(Xdotool("mousemove 200 955 mousedown 1 mouseup 1 mousemove 460 985"));
            ASSERT_TRUE(Xdotool("mousedown 1 mouseup 1"));
        });
        const bool captured = testsupport::PumpUntil([&] { return model.m_bCaptured; }, 40000);
        driver.join();
        ASSERT_TRUE(captured);
        EXPECT_EQ(text(IDC_SLIDER_X), "200");
        EXPECT_EQ(text(IDC_SLIDER_Y), "955");
        EXPECT_EQ(text(IDC_SLIDER_WIDTH), "260");
        EXPECT_EQ(text(IDC_SLIDER_HEIGHT), "30");
        // The definition waits for the next drag end, orientation change or OK.
        EXPECT_EQ(text(IDC_SLIDER_DEFINE), "DefineSlider(1,2,3,4)");

        // The left bound dragged 10 pixels right: the slider starts at 210.
        // Once the preview has painted the capture, its grips stand 260 pixels apart.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return model.m_rcRightHandle.left - model.m_rcLeftHandle.left == 260; }));
        CSliderAdjustWnd* preview = dialog.m_Preview;
        const PreviewRect grip = model.m_rcLeftHandle;
        sim.MouseMove(preview->ClientToScreen(wxPoint(grip.left + 5, grip.top + 5)));
        testsupport::PumpFor(50);
        sim.MouseDown();
        testsupport::PumpUntil([&] { return model.m_bDragging; });
        sim.MouseMove(preview->ClientToScreen(wxPoint(grip.left + 15, grip.top + 5)));
        testsupport::PumpFor(50);
        sim.MouseUp();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return text(IDC_SLIDER_X) == "210"; }));
        EXPECT_EQ(text(IDC_SLIDER_WIDTH), "250");
        EXPECT_EQ(text(IDC_SLIDER_DEFINE), "DefineSlider(210,955,250,30)");
        testsupport::PumpFor(100);
        testsupport::SaveScreenshot("slider-helper-captured.png",
                                    {dialog.GetScreenPosition().x, dialog.GetScreenPosition().y,
                                     dialog.GetSize().x, dialog.GetSize().y});

        // Test: three clicks on the slider's centre line, then the pointer is back on Test.
        const wxRect test = platform::FindTemplateControl(dialog, IDC_SLIDER_TEST)->GetScreenRect();
        const wxPoint onTest(test.x + test.width / 2, test.y + test.height / 2);
        click(IDC_SLIDER_TEST);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return slider.Presses().size() >= 3; }, 20000));
        EXPECT_EQ(slider.Presses(), (std::vector<wxPoint>{{210, 970}, {335, 970}, {460, 970}}));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return PointerPosition() == onTest; }, 5000));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return dialog.IsShownOnScreen(); }, 10000));

        click(wxID_OK);
    });
    const int result = dialog.DoModal();
    EXPECT_FALSE(guarded) << "the steps did not end the dialog";
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetReplacementText(), L"vol = DefineSlider(210,955,250,30) // volume");
}

}  // namespace
