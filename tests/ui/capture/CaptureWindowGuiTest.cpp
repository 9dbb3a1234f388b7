// The capture window on a real X server with a window manager, driven as a person drives it:
// xdotool moves, clicks and presses keys from a thread of the test while the window runs its
// modal loop with the keyboard and pointer grabbed. Pictures to pick from are painted by the
// X server (XBackdrop), so they stay on the screen while the program's own windows are hidden.
#include "core/engine/PadwrightDlg.h"
#include "core/imaging/ISImageEx.h"
#include "platform/ui/DialogUnits.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RenderedPixels.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/WxTestMain.h"
#include "ui/capture/CaptureWindow.h"
#include "ui/nest/HiddenOwnWindows.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

using testsupport::Xdotool;
using testsupport::WaitFor;

// Runs the window's modal loop while the driver acts from a thread of its own. A window the
// driver failed to end is ended here, and the test fails; it never hangs.
int RunCapture(CCaptureWindow& capture, const std::function<void()>& driver)
{
    std::atomic<bool> ended {false};
    std::thread thread([&] {
        driver();
        if (!WaitFor([&] { return ended.load(); }, 20000)) {
            ADD_FAILURE() << "the capture window did not end";
            wxTheApp->CallAfter([&capture] {
                if (capture.IsModal())
                    capture.EndModal(wxID_CANCEL);
            });
        }
    });
    const int result = capture.DoModal();
    ended = true;
    thread.join();
    // A guard's call still queued runs while the window is there.
    wxTheApp->ProcessPendingEvents();
    return result;
}

// The picture inside the rectangle as RGB rows top-down, from a bitmap of the whole screen.
std::vector<std::uint8_t> Cut(const platform::RgbPicture& picture, const wxRect& rect)
{
    std::vector<std::uint8_t> cut;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const auto row = picture.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * picture.width + rect.x) * 3;
        cut.insert(cut.end(), row, row + rect.width * 3);
    }
    return cut;
}

// The pixel at (x, y) as 0xRRGGBB.
std::uint32_t RgbAt(const platform::RgbPicture& picture, int x, int y)
{
    const std::uint8_t* rgb = &picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 3];
    return static_cast<std::uint32_t>((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]);
}

std::vector<std::uint8_t> Rgb(const CQuickBitmap& bitmap)
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(bitmap.m_nWidth) * bitmap.m_nHeight * 3);
    bitmap.ToRGB24(rgb.data(), bitmap.m_nWidth, bitmap.m_nHeight);
    return rgb;
}

// A green window of the program, moved to `at` once the window manager has placed it (which
// puts a new window where it likes), and shown there; null when it never got there.
wxFrame* ShowGreenWindowAt(const wxPoint& at, const wxSize& size)
{
    auto* own = new wxFrame(nullptr, wxID_ANY, "Own Window", wxDefaultPosition, size);
    own->SetBackgroundColour(*wxGREEN);
    own->Show();
    // The middle of what the window draws, where the X server has it (the toolkit counts a window
    // moved as soon as it asked), within the area: a title bar can take half of a small window's
    // frame (metacity's is 42 pixels high).
    const auto showsGreenWithin = [own](const wxRect& area) {
        const wxPoint centre = own->ClientToScreen(wxPoint(0, 0) + own->GetClientSize() / 2);
        return own->IsShownOnScreen() && area.Contains(centre) &&
               testsupport::PixelAt(testsupport::GrabScreen(wxRect(centre, wxSize(1, 1))), 0, 0) == 0x00FF00;
    };
    const bool placed = testsupport::PumpUntil([&] { return showsGreenWithin(wxRect(wxGetDisplaySize())); });
    own->Move(at);
    if (placed && testsupport::PumpUntil([&] { return showsGreenWithin(wxRect(at, size)); }))
        return own;
    own->Destroy();
    return nullptr;
}

// Another program's window that draws itself late each time it is uncovered. Its background is
// left to it, so until it draws, the screen keeps whatever lay over it.
class LatePainter {
public:
    LatePainter(const wxRect& rect, std::uint32_t colour, std::chrono::milliseconds delay)
        : m_display(XOpenDisplay(nullptr)), m_colour(colour), m_delay(delay)
    {
        if (!m_display)
            return;
        XSetWindowAttributes attributes{};
        attributes.background_pixmap = 0;  // none: the server paints nothing when it is uncovered
        attributes.event_mask = ExposureMask;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), rect.x, rect.y, rect.width, rect.height, 0,
                                 CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
        // Beneath every window, as the program's window opens over it.
        EXPECT_TRUE(testsupport::MapAsDesktop(m_display, m_window, rect.x, rect.y)) << "the painter did not show";
        m_thread = std::thread([this] { Run(); });
    }
    ~LatePainter()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display)
            XCloseDisplay(m_display);
    }

private:
    void Run()
    {
        GC gc = XCreateGC(m_display, m_window, 0, nullptr);
        XSetForeground(m_display, gc, m_colour);
        while (!m_stop) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type != Expose || event.xexpose.count != 0)
                    continue;
                std::this_thread::sleep_for(m_delay);
                XFillRectangle(m_display, m_window, gc, 0, 0, 10000, 10000);
                XFlush(m_display);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        XFreeGC(m_display, gc);
    }

    Display* m_display;
    Window m_window = 0;
    std::uint32_t m_colour;
    std::chrono::milliseconds m_delay;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class CaptureWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_grab = platform::CreateScreenGrab();
        ASSERT_TRUE(m_grab);
    }

    std::uint32_t Pixel(int x, int y) { return testsupport::ScreenPixel(*m_grab, x, y).value_or(0xFFFFFFFF); }

    // Waits until the window holds the input and shows its picture (the pixel reads `shows`).
    static void WaitUntilPicking(const std::function<bool()>& shows)
    {
        ASSERT_TRUE(WaitFor(testsupport::PointerIsGrabbed)) << "the capture window never took the pointer";
        ASSERT_TRUE(WaitFor(shows)) << "the capture window's picture never showed";
    }

    // Lets the toolkit run until the screen shows the picture again at (x, y), with nothing over
    // it: a capture window that has ended can stay on the screen for a moment (where the window
    // manager redirects windows, what lay beneath it comes back a moment after it went), and a
    // capture opened meanwhile would freeze the last one's picture.
    bool ShownAgain(const platform::RgbPicture& picture, int x, int y)
    {
        return testsupport::PumpUntil([&] { return testsupport::ScreenShows(*m_grab, picture, x, y); });
    }

    std::unique_ptr<platform::ScreenGrab> m_grab;  // the test thread's
};

TEST_F(CaptureWindowTest, PointModeHidesOwnWindowsDimsTheScreenAndPicksTheClickedPixel)
{
    testsupport::XBackdrop backdrop(testsupport::Solid(400, 300, 0xC08040), 200, 100, testsupport::BackdropLayer::Desktop);
    const platform::RgbPicture noisePicture = testsupport::Noise(80, 60, 7);
    testsupport::XBackdrop noise(noisePicture, 480, 300);
    // Over the backdrop in its green, so that leaving it out of the picture shows.
    wxFrame* own = ShowGreenWindowAt(wxPoint(250, 150), wxSize(120, 100));
    ASSERT_TRUE(own);

    CCaptureWindow capture;
    const int result = RunCapture(capture, [&] {
        std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
        auto pixel = [&](int x, int y) { return testsupport::ScreenPixel(*grab, x, y).value_or(0); };
        ASSERT_TRUE(Xdotool("mousemove 520 330"));
        // Dimmed to half away from the pointer; the program's own window is not in the picture.
        WaitUntilPicking([&] { return pixel(210, 110) == 0x604020; });
        EXPECT_EQ(pixel(300, 190), 0x604020u);
        // Full brightness at the pointer, in the spotlight.
        const std::uint8_t* bright = noisePicture.pixels.data() + (30 * 80 + 40) * 3;
        EXPECT_TRUE(WaitFor([&] { return pixel(520, 330) == static_cast<std::uint32_t>((bright[0] << 16) | (bright[1] << 8) | bright[2]); }));
        testsupport::SaveScreenshot("capture-point.png", {180, 80, 440, 340});
        ASSERT_TRUE(Xdotool("mousemove 300 200 click 1"));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(capture.m_ptCursor, wxPoint(300, 200));
    // The window is back where it was.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return own->IsShownOnScreen(); }));
    own->Destroy();
}

// The frozen screen holds what lay beneath the program's own window, even where the program
// beneath draws it late: not the window that went, and not an undrawn black.
TEST_F(CaptureWindowTest, TheFrozenScreenWaitsForAProgramBeneathThatDrawsLate)
{
    const wxRect beneath(300, 300, 400, 300);
    const std::uint32_t drawn = 0x3366CC;
    LatePainter painter(beneath, drawn, std::chrono::milliseconds(150));
    ASSERT_TRUE(WaitFor([&] { return Pixel(500, 450) == drawn; }));
    wxFrame* own = ShowGreenWindowAt(wxPoint(380, 380), wxSize(200, 120));
    ASSERT_TRUE(own);

    CCaptureWindow capture;
    RunCapture(capture, [&] {
        std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
        ASSERT_TRUE(Xdotool("mousemove 1800 1000"));
        WaitUntilPicking([&] { return testsupport::ScreenPixel(*grab, 310, 310) == ((drawn >> 1) & 0x7F7F7F); });
        testsupport::SaveScreenshot("capture-late-painter.png", {280, 280, 440, 340});
        ASSERT_TRUE(Xdotool("key Escape"));
    });
    const std::vector<std::uint8_t> frozen = Rgb(capture.m_Screen);
    int notDrawn = 0;
    for (int y = beneath.y; y < beneath.y + beneath.height; ++y) {
        for (int x = beneath.x; x < beneath.x + beneath.width; ++x) {
            const std::uint8_t* rgb = &frozen[(static_cast<std::size_t>(y) * capture.m_Screen.m_nWidth + x) * 3];
            notDrawn += static_cast<std::uint32_t>((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]) != drawn;
        }
    }
    EXPECT_EQ(notDrawn, 0);
    own->Destroy();
}

// Work given to the hiding runs once during the wait, after what the window covered was drawn
// again: never before a program beneath that draws late has drawn it (whether that program draws
// within the wait is up to the machine's load, and the wait is bounded), and at once where the X
// server draws it itself; with nothing to hide it does not run.
TEST_F(CaptureWindowTest, WorkGivenToTheHidingRunsOnceTheScreenBeneathWasDrawnAgain)
{
    const auto seenDuringTheHiding = [&](const wxPoint& at) {
        const wxWeakRef<wxFrame> own = ShowGreenWindowAt(at, wxSize(200, 120));
        EXPECT_TRUE(own);
        std::vector<std::uint32_t> seen;
        if (!own)
            return seen;
        {
            HiddenOwnWindows hidden(nullptr, [&] { seen.push_back(Pixel(at.x + 100, at.y + 60)); });
        }
        own->Destroy();
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !own; }));
        return seen;
    };
    {
        const std::uint32_t drawn = 0x3366CC;
        LatePainter painter(wxRect(300, 300, 400, 300), drawn, std::chrono::milliseconds(150));
        ASSERT_TRUE(WaitFor([&] { return Pixel(500, 450) == drawn; }));
        const std::vector<std::uint32_t> seen = seenDuringTheHiding(wxPoint(380, 380));
        EXPECT_LE(seen.size(), 1u);
        for (const std::uint32_t pixel : seen)
            EXPECT_EQ(pixel, drawn) << "the work ran before the program beneath drew";
    }
    {
        testsupport::XBackdrop backdrop(testsupport::Solid(400, 300, 0xC08040), 800, 300,
                                        testsupport::BackdropLayer::Desktop);
        EXPECT_EQ(seenDuringTheHiding(wxPoint(880, 380)), std::vector<std::uint32_t> {0xC08040});
    }
    int runs = 0;
    {
        HiddenOwnWindows nothingShown(nullptr, [&] { ++runs; });
    }
    EXPECT_EQ(runs, 0);
}

// A window of the program already closed is not taken off the screen and not waited for, though
// the toolkit leaves it there until the next idle time when no other window is shown; one closed
// while the hiding waits is not shown again afterwards. Each window's shows and hides are recorded.
TEST_F(CaptureWindowTest, AWindowClosedBeforeOrDuringTheHidingIsNeitherHiddenNorShownAgain)
{
    testsupport::XBackdrop backdrop(testsupport::Solid(400, 300, 0xC08040), 800, 300, testsupport::BackdropLayer::Desktop);
    const auto record = [](wxFrame& own, std::vector<bool>& shows) {
        own.Bind(wxEVT_SHOW, [&shows](wxShowEvent& event) {
            shows.push_back(event.IsShown());
            event.Skip();
        });
    };

    const wxWeakRef<wxFrame> closed = ShowGreenWindowAt(wxPoint(880, 380), wxSize(200, 120));
    ASSERT_TRUE(closed);
    std::vector<bool> closedShows;
    record(*closed, closedShows);
    closed->Destroy();
    ASSERT_TRUE(closed && closed->IsShown()) << "the closed window left the screen at once: nothing to check";
    int runs = 0;
    {
        HiddenOwnWindows hidden(nullptr, [&] { ++runs; });
    }
    EXPECT_EQ(closedShows, std::vector<bool> {}) << "the closed window was hidden and shown again";
    EXPECT_EQ(runs, 0) << "the hiding waited for the closed window to go";
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !closed; }));

    const wxWeakRef<wxFrame> closing = ShowGreenWindowAt(wxPoint(880, 380), wxSize(200, 120));
    ASSERT_TRUE(closing);
    std::vector<bool> closingShows;
    record(*closing, closingShows);
    bool closedMeanwhile = false;
    {
        HiddenOwnWindows hidden(nullptr, [&] {
            closing->Destroy();
            closedMeanwhile = true;
        });
    }
    EXPECT_TRUE(closedMeanwhile) << "the hiding never waited for the screen beneath to be drawn";
    if (closedMeanwhile) {
        EXPECT_EQ(closingShows, std::vector<bool> {false}) << "the window closed during the hiding came back";
    } else {
        closing->Destroy();
    }
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !closing; }));
}

// A person who presses Esc as soon as the picture shows ends the window: it holds the keyboard
// and the pointer from the moment it maps, before it first paints, where a grab taken a moment
// later let a key pressed meanwhile go to whatever had the focus.
TEST_F(CaptureWindowTest, HoldsTheInputOnceItsPictureShows)
{
    testsupport::XBackdrop backdrop(testsupport::Solid(300, 200, 0x4080C0), 100, 100);
    bool heldWhenShown = false;
    CCaptureWindow capture;
    const int result = RunCapture(capture, [&] {
        std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
        // Looked at without pause, so that the first picture is seen as it comes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (testsupport::ScreenPixel(*grab, 200, 200) != 0x204060u && std::chrono::steady_clock::now() < deadline) {
        }
        heldWhenShown = testsupport::PointerIsGrabbed();
        ASSERT_TRUE(Xdotool("key Escape"));
    });
    EXPECT_TRUE(heldWhenShown) << "the picture showed before the window held the input";
    EXPECT_EQ(result, IDCANCEL);
}

// The way the macro editor opens it: from a modal dialog, which is hidden for the grab and comes
// back still running its loop.
TEST_F(CaptureWindowTest, AModalDialogThatOpensItIsHiddenAndComesBackRunning)
{
    testsupport::XBackdrop backdrop(testsupport::Solid(300, 200, 0x4080C0), 100, 100);
    wxDialog editor(nullptr, wxID_ANY, "Editor", wxPoint(150, 150), wxSize(200, 120));
    int result = 0;
    bool backAndModal = false;
    testsupport::ModalDriver driver([&](wxDialog& dialog) {
        CCaptureWindow capture;
        result = RunCapture(capture, [&] {
            std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
            // The dialog is not in the frozen picture: the dimmed backdrop shows where it was.
            WaitUntilPicking([&] { return testsupport::ScreenPixel(*grab, 200, 200) == 0x204060u; });
            ASSERT_TRUE(Xdotool("key Escape"));
        });
        backAndModal = testsupport::WaitUntilReadyForInput(dialog) && dialog.IsModal();
        dialog.EndModal(wxID_OK);
    });
    EXPECT_EQ(editor.ShowModal(), wxID_OK);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(backAndModal);
}

// The frozen screen the window shows is the picture that the plain steps make of the grab,
// pixel for pixel, on a generated screen: dimmed to half in point mode but for the spotlight,
// as it was in area mode but for the cross-hair.
TEST_F(CaptureWindowTest, ShowsAGeneratedScreenPixelForPixel)
{
    const wxSize size = wxGetDisplaySize();
    const platform::RgbPicture noise = testsupport::Noise(size.x, size.y, 11);
    testsupport::XBackdrop backdrop(noise, 0, 0);
    const wxPoint pointer(200, 150);
    ASSERT_TRUE(Xdotool("mousemove 200 150"));
    const auto noisePixel = [&](int x, int y) { return RgbAt(noise, x, y); };
    for (const bool areaMode : {false, true}) {
        SCOPED_TRACE(areaMode ? "area mode" : "point mode");
        ASSERT_TRUE(ShownAgain(noise, 0, 0)) << "the last capture window stayed on the screen";
        const auto expected = [&](int x, int y) { return areaMode ? noisePixel(x, y) : (noisePixel(x, y) >> 1) & 0x7F7F7F; };
        // What only the window draws: a dimmed pixel, or the cross-hair's inverted green and blue.
        const wxPoint probe = areaMode ? wxPoint(pointer.x, 700) : wxPoint(1000, 700);
        const std::uint32_t probeShows = areaMode ? noisePixel(probe.x, probe.y) ^ 0x00FFFF : expected(probe.x, probe.y);
        CCaptureWindow capture;
        capture.m_bAreaMode = areaMode;
        std::optional<platform::RgbPicture> shown;
        RunCapture(capture, [&] {
            std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
            WaitUntilPicking([&] { return testsupport::ScreenPixel(*grab, probe.x, probe.y) == probeShows; });
            shown = grab->GrabScreen();
            ASSERT_TRUE(Xdotool("key Escape"));
        });
        ASSERT_TRUE(shown);
        ASSERT_EQ(shown->width, size.x);
        ASSERT_EQ(shown->height, size.y);
        const int spot = CCaptureWindow::CAPTURE_SPOT_SIZE / 2 + 1;
        int differing = 0;
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                const bool drawnOver = areaMode ? x == pointer.x || y == pointer.y
                                                : std::abs(x - pointer.x) <= spot && std::abs(y - pointer.y) <= spot;
                differing += !drawnOver && RgbAt(*shown, x, y) != expected(x, y);
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(CaptureWindowTest, PointModeEnterBeforeAnyMoveTakesWhereThePointerIs)
{
    ASSERT_TRUE(Xdotool("mousemove 640 360"));
    CCaptureWindow capture;
    const int result = RunCapture(capture, [&] {
        ASSERT_TRUE(WaitFor(testsupport::PointerIsGrabbed));
        ASSERT_TRUE(Xdotool("key Return"));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(capture.m_ptCursor, wxPoint(640, 360));
}

TEST_F(CaptureWindowTest, AreaModeGivesOneRectangleAndItsPixelsForEveryCornerOrder)
{
    const platform::RgbPicture picture = testsupport::Noise(200, 120, 3);
    testsupport::XBackdrop backdrop(picture, 300, 200);
    const wxRect expected(340, 230, 90, 60);
    struct Corners {
        wxPoint first;
        wxPoint second;
    };
    const Corners orders[] = {
        {{340, 230}, {430, 290}},
        {{430, 290}, {340, 230}},
        {{430, 230}, {340, 290}},
        {{340, 290}, {430, 230}},
    };
    for (const Corners& corners : orders) {
        SCOPED_TRACE(testing::Message() << "from " << corners.first.x << "," << corners.first.y);
        ASSERT_TRUE(ShownAgain(picture, 300, 200)) << "the last capture window stayed on the screen";
        CCaptureWindow capture;
        capture.m_bAreaMode = true;
        const bool screenshot = &corners == &orders[0];
        const int result = RunCapture(capture, [&] {
            ASSERT_TRUE(WaitFor(testsupport::PointerIsGrabbed));
            ASSERT_TRUE(Xdotool("mousemove " + std::to_string(corners.first.x) + " " + std::to_string(corners.first.y)
                                + " mousedown 1 mouseup 1 mousemove " + std::to_string(corners.second.x) + " "
                                + std::to_string(corners.second.y)));
            if (screenshot) {
                // The rubber band and its lines across the screen, in red.
                std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
                EXPECT_TRUE(WaitFor([&] { return testsupport::ScreenPixel(*grab, 250, 290) == 0xFF0000u; }));
                testsupport::SaveScreenshot("capture-area.png", {240, 170, 320, 180});
            }
            ASSERT_TRUE(Xdotool("mousedown 1 mouseup 1"));
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(capture.m_rcArea, expected);
        ASSERT_EQ(capture.m_Screen.m_nWidth, expected.width);
        ASSERT_EQ(capture.m_Screen.m_nHeight, expected.height);
        EXPECT_EQ(Rgb(capture.m_Screen), Cut(picture, wxRect(expected.GetTopLeft() - wxPoint(300, 200), expected.GetSize())));
    }
}

// The canvas on the grab's words shows its pixels exactly, drawn by the server from the pixmap
// over them as where they are uploaded, and painted by the toolkit's paint or at once (as the
// rubber band is, which can come before the window's first paint): a generated picture with a
// line and a text drawn over it, in a window of the program.
TEST(CaptureCanvasTest, ShowsTheSamePixelsDrawnFromTheServersPixmapOrUploaded)
{
    std::unique_ptr<platform::ScreenGrab> lender = platform::CreateScreenGrab();
    const std::optional<platform::ScreenWords> words = lender->GrabScreenWords();
    ASSERT_TRUE(words);
    ASSERT_NE(words->pixmap, 0u);
    const wxSize size(320, 240);

    auto* window = new wxFrame(nullptr, wxID_ANY, "Canvas", wxPoint(500, 300), size);
    window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    CaptureCanvas canvas;
    bool paintedAtOnce = false;
    window->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        wxPaintDC dc(window);
        if (!paintedAtOnce)
            canvas.Paint(dc);
    });
    window->Show();
    std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
    struct Case {
        bool fromPixmap;
        bool atOnce;
        unsigned seed;  // another picture each time, so that a case cannot pass on what the last showed
    };
    for (const Case& paint : {Case {true, false, 13}, Case {false, false, 14}, Case {true, true, 15}, Case {false, true, 16}}) {
        SCOPED_TRACE(testing::Message() << (paint.fromPixmap ? "from the pixmap" : "uploaded")
                                        << (paint.atOnce ? ", at once" : ", in the paint"));
        platform::ScreenWords lent = *words;
        if (!paint.fromPixmap)
            lent.pixmap = 0;
        const platform::RgbPicture noise = testsupport::Noise(size.x, size.y, paint.seed);
        CQuickBitmap picture;
        picture.FromRGB24(noise.pixels.data(), size.x, size.y);
        canvas.Borrow(lent);
        canvas.DrawBitmap(picture, 0, 0);
        canvas.NotXorRedLine(wxPoint(0, 100), wxPoint(size.x, 100));
        canvas.DrawText(L" Matched OK ", platform::UiFont(16), 20, 20, 50, true, 0xFFFFFF, 0x202020);
        paintedAtOnce = paint.atOnce;
        if (!paint.atOnce)
            window->Refresh();
        // The client area as the screen shows it, against the canvas's pixels; painted at once
        // again before each look where a paint of the toolkit's may have drawn over it.
        int differing = -1;
        const auto showsCanvas = [&] {
            if (paint.atOnce) {
                wxClientDC dc(window);
                canvas.Paint(dc);
            }
            const wxRect client(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
            const std::optional<platform::RgbPicture> shown = grab->GrabArea({client.x, client.y, client.width, client.height});
            if (!shown || client.width > size.x || client.height > size.y)
                return false;
            differing = 0;
            for (int y = 0; y < client.height; ++y) {
                for (int x = 0; x < client.width; ++x)
                    differing += RgbAt(*shown, x, y) != (canvas.Row(y)[x] & 0xFFFFFF);
            }
            return differing == 0;
        };
        EXPECT_TRUE(testsupport::PumpUntil(showsCanvas)) << differing << " pixels differ";
    }
    // Gone before the canvas it paints.
    const wxWeakRef<wxFrame> going = window;
    window->Destroy();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !going; }));
    canvas.Clear();
}

class MatchModeTest : public CaptureWindowTest {
protected:
    // Draws the rectangle (press and release at each corner), then, unless told otherwise,
    // clicks the click point.
    static void CutAnchor(const wxRect& rect)
    {
        ASSERT_TRUE(Xdotool("mousemove " + std::to_string(rect.x) + " " + std::to_string(rect.y) + " mousedown 1 mouseup 1"
                            + " mousemove " + std::to_string(rect.GetRight() + 1) + " " + std::to_string(rect.GetBottom() + 1)
                            + " mousedown 1 mouseup 1"));
    }

    const platform::RgbPicture m_picture = testsupport::Noise(160, 100, 5);
};

TEST_F(MatchModeTest, ACheckedAnchorAndItsClickOffsetAreKeptAndWriteA24BitPng)
{
    testsupport::XBackdrop backdrop(m_picture, 400, 300);
    const wxRect anchor(420, 320, 100, 60);
    CCaptureWindow capture;
    capture.m_bMatchMode = true;
    const int result = RunCapture(capture, [&] {
        ASSERT_TRUE(WaitFor(testsupport::PointerIsGrabbed));
        CutAnchor(anchor);
        ASSERT_TRUE(Xdotool("mousemove 600 420"));
        // The blue frame where the cut was found, and "Matched OK" under it.
        std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
        EXPECT_TRUE(WaitFor([&] { return testsupport::ScreenPixel(*grab, 470, 320) == 0x0000FFu; }));
        testsupport::SaveScreenshot("capture-match.png", {360, 250, 560, 220});
        ASSERT_TRUE(Xdotool("click 1"));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(capture.m_rcVerify, anchor);
    EXPECT_EQ(capture.m_ptClickOffset, wxPoint(180, 100));
    ASSERT_EQ(capture.m_NewAnchor.m_nWidth, anchor.width);
    ASSERT_EQ(capture.m_NewAnchor.m_nHeight, anchor.height);
    EXPECT_EQ(Rgb(capture.m_NewAnchor), Cut(m_picture, wxRect(20, 20, 100, 60)));

    // Written as the Match and Click editor writes it: a 24-bit PNG of the rectangle's size.
    CISImageEx image;
    ASSERT_EQ(image.Create(anchor.width, anchor.height, 24), 0);
    capture.m_NewAnchor.ToRGB24(image.Pixels(), anchor.width, anchor.height);
    ASSERT_EQ(image.SaveToFile("anchor.png"), 0);
    std::ifstream file("anchor.png", std::ios::binary);
    std::vector<unsigned char> header(26);
    file.read(reinterpret_cast<char*>(header.data()), 26);
    EXPECT_EQ((std::vector<unsigned char>(header.begin() + 16, header.end())),
              (std::vector<unsigned char> {0, 0, 0, 100, 0, 0, 0, 60, 8, 2}));  // width, height, 8 bits, RGB
}

TEST_F(MatchModeTest, TheStoredAnchorIsShownWhereItIsFoundAndEscKeepsTheCommand)
{
    testsupport::XBackdrop backdrop(m_picture, 400, 300);
    CCaptureWindow capture;
    capture.m_bMatchMode = true;
    const platform::RgbPicture stored {60, 40, Cut(m_picture, wxRect(50, 30, 60, 40))};
    capture.m_StoredAnchor.FromRGB24(stored.pixels.data(), stored.width, stored.height);
    capture.m_ptOldOffset = wxPoint(80, 20);
    const int result = RunCapture(capture, [&] {
        ASSERT_TRUE(WaitFor(testsupport::PointerIsGrabbed));
        ASSERT_TRUE(Xdotool("mousemove 1100 800"));
        // The green frame around the found anchor, and the cross-hair moved away from it.
        std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
        EXPECT_TRUE(WaitFor([&] {
            return testsupport::ScreenPixel(*grab, 470, 330) == 0x00B400u
                   && testsupport::ScreenPixel(*grab, 1100, 100) == 0x00FFFFu;
        }));
        testsupport::SaveScreenshot("capture-match-found.png", {360, 250, 560, 200});
        ASSERT_TRUE(Xdotool("key Escape"));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(capture.m_rcFound, wxRect(450, 330, 60, 40));
    EXPECT_TRUE(capture.m_NewAnchor.IsEmpty());
}

TEST_F(MatchModeTest, AnAnchorCutFromOneOfTwoEqualPatchesIsRejectedAndNothingIsStored)
{
    testsupport::XBackdrop first(m_picture, 300, 300);
    testsupport::XBackdrop second(m_picture, 700, 300);
    CCaptureWindow capture;
    capture.m_bMatchMode = true;
    const int result = RunCapture(capture, [&] {
        ASSERT_TRUE(WaitFor(testsupport::PointerIsGrabbed));
        CutAnchor(wxRect(720, 320, 100, 60));
        ASSERT_TRUE(Xdotool("mousemove 900 600"));
        // The error over the place the cut was found, the first patch.
        std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
        EXPECT_TRUE(WaitFor([&] { return testsupport::ScreenPixel(*grab, 330, 320) == 0x0000FFu; }));
        testsupport::SaveScreenshot("capture-match-error.png", {280, 260, 560, 160});
        // Enter after a rejected cut stores nothing.
        ASSERT_TRUE(Xdotool("key Return"));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(capture.m_bMatchFailed);
    EXPECT_EQ(capture.m_nClicks, 0);
    EXPECT_TRUE(capture.m_rcArea.IsEmpty());
    EXPECT_EQ(capture.m_rcVerify, wxRect(320, 320, 100, 60));
    EXPECT_TRUE(capture.m_NewAnchor.IsEmpty());
}

TEST_F(MatchModeTest, AClickAfterARectangleTooSmallForAnAnchorStoresNothing)
{
    testsupport::XBackdrop backdrop(m_picture, 400, 300);
    CCaptureWindow capture;
    capture.m_bMatchMode = true;
    const int result = RunCapture(capture, [&] {
        ASSERT_TRUE(WaitFor(testsupport::PointerIsGrabbed));
        CutAnchor(wxRect(420, 320, 5, 40));
        ASSERT_TRUE(Xdotool("mousemove 600 420 click 1"));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(capture.m_NewAnchor.IsEmpty());
}
}  // namespace
