// Screen pictures of a real display: a colour patch that a window shows is found in the grab at
// the place where the window manager put it, in R, G, B order, through shared memory and
// through plain replies alike; the words a caller draws on show in the server's pixmap over them.
#include "platform/x11/X11Connection.h"
#include "platform/x11/XShmScreenGrab.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/weakref.h>

// After the toolkit's headers: the X headers define None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using platform::ScreenTransfer;

constexpr std::uint8_t kPatch[3] = {12, 200, 77};

bool IsPatchColour(const platform::RgbPicture& picture, int x, int y)
{
    const std::uint8_t* pixel = &picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 3];
    return std::equal(pixel, pixel + 3, kPatch);
}

class ScreenGrabTest : public testing::TestWithParam<ScreenTransfer> {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Patch", wxPoint(333, 222), wxSize(300, 200));
        auto* panel = new wxPanel(m_frame);
        m_patch = new wxPanel(panel, wxID_ANY, wxPoint(40, 30), wxSize(64, 48));
        m_patch->SetBackgroundColour(wxColour(kPatch[0], kPatch[1], kPatch[2]));
        m_frame->Show();
        m_grab = std::make_unique<platform::XShmScreenGrab>(platform::X11Connection::Open(), GetParam());
        // The window manager places the window after it is shown: wait until the patch is on
        // the screen where the window says it is.
        ASSERT_TRUE(testsupport::PumpUntil([&] {
            const wxRect rect = m_patch->GetScreenRect();
            const auto picture = m_grab->GrabScreen();
            return picture && IsPatchColour(*picture, rect.x + 1, rect.y + 1);
        }));
    }

    void TearDown() override
    {
        const wxWeakRef<wxFrame> frame = m_frame;
        m_frame->Destroy();
        testsupport::PumpUntil([&] { return !frame; });
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_patch = nullptr;
    std::unique_ptr<platform::XShmScreenGrab> m_grab;
};

TEST_P(ScreenGrabTest, FindsAPatchWhereTheWindowShowsIt)
{
    const wxRect rect = m_patch->GetScreenRect();
    // Twice: the second grab reuses the shared segment.
    for (int round = 0; round < 2; ++round) {
        const auto picture = m_grab->GrabScreen();
        ASSERT_TRUE(picture);
        EXPECT_EQ(m_grab->UsedSharedMemory(), GetParam() == ScreenTransfer::SharedMemory);
        EXPECT_EQ(picture->width, 1920);
        EXPECT_EQ(picture->height, 1080);
        ASSERT_EQ(picture->pixels.size(), 1920u * 1080u * 3u);

        int foundX = -1;
        int foundY = -1;
        for (int y = 0; y < picture->height && foundX < 0; ++y) {
            for (int x = 0; x < picture->width; ++x) {
                if (IsPatchColour(*picture, x, y)) {
                    foundX = x;
                    foundY = y;
                    break;
                }
            }
        }
        EXPECT_EQ(foundX, rect.x);
        EXPECT_EQ(foundY, rect.y);
        EXPECT_TRUE(IsPatchColour(*picture, rect.GetRight(), rect.GetBottom()));
        EXPECT_FALSE(IsPatchColour(*picture, rect.GetRight() + 1, rect.GetBottom()));
    }
}

TEST_P(ScreenGrabTest, GrabsAnAreaOnTheScreenOnly)
{
    const wxRect rect = m_patch->GetScreenRect();
    const auto area = m_grab->GrabArea({rect.x, rect.y, rect.width, rect.height});
    ASSERT_TRUE(area);
    EXPECT_EQ(area->width, rect.width);
    EXPECT_EQ(area->height, rect.height);
    for (int y = 0; y < area->height; ++y) {
        for (int x = 0; x < area->width; ++x)
            ASSERT_TRUE(IsPatchColour(*area, x, y)) << x << "," << y;
    }

    for (const platform::ScreenRect outside : {platform::ScreenRect{1900, 0, 21, 10}, platform::ScreenRect{-1, 0, 5, 5},
                                               platform::ScreenRect{0, 1075, 5, 6}, platform::ScreenRect{5, 5, 0, 3}})
        EXPECT_FALSE(m_grab->GrabArea(outside)) << outside.x << "," << outside.y;
}

// The words come without a conversion where the display allows: they are the picture, pixel for
// pixel, on a generated part of the screen and everywhere else.
TEST_P(ScreenGrabTest, WordsAreTheScreensPicture)
{
    testsupport::XBackdrop noise(testsupport::Noise(400, 300, 3), 900, 600);
    const auto picture = m_grab->GrabScreen();
    const auto words = m_grab->GrabScreenWords();
    ASSERT_TRUE(picture && words);
    EXPECT_EQ(m_grab->UsedSharedMemory(), GetParam() == ScreenTransfer::SharedMemory);
    ASSERT_EQ(words->width, picture->width);
    ASSERT_EQ(words->height, picture->height);
    ASSERT_GE(words->stride, static_cast<std::size_t>(words->width));
    int differing = 0;
    const std::uint8_t* rgb = picture->pixels.data();
    for (int y = 0; y < words->height; ++y) {
        for (int x = 0; x < words->width; ++x, rgb += 3)
            differing += (words->Row(y)[x] & 0xFFFFFF) != static_cast<std::uint32_t>((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]);
    }
    EXPECT_EQ(differing, 0);
}

// Through shared memory the words come with a pixmap over them: seen from another connection,
// as the toolkit's, it shows what was drawn on the words, pixel for pixel. Replies have none.
TEST_P(ScreenGrabTest, ThePixmapOverTheWordsShowsWhatIsDrawnOnThem)
{
    const auto words = m_grab->GrabScreenWords();
    ASSERT_TRUE(words);
    if (GetParam() == ScreenTransfer::Replies) {
        EXPECT_EQ(words->pixmap, 0u);
        return;
    }
    ASSERT_NE(words->pixmap, 0u);
    const wxRect drawn(700, 500, 300, 200);
    const platform::RgbPicture noise = testsupport::Noise(drawn.width, drawn.height, 9);
    const std::uint8_t* rgb = noise.pixels.data();
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x, rgb += 3)
            words->Row(drawn.y + y)[drawn.x + x] = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    XImage* image = XGetImage(display, words->pixmap, drawn.x, drawn.y, drawn.width, drawn.height, AllPlanes, ZPixmap);
    ASSERT_TRUE(image);
    int differing = 0;
    rgb = noise.pixels.data();
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x, rgb += 3)
            differing += (XGetPixel(image, x, y) & 0xFFFFFF) != static_cast<unsigned long>((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]);
    }
    EXPECT_EQ(differing, 0);
    XDestroyImage(image);
    XCloseDisplay(display);
}

INSTANTIATE_TEST_SUITE_P(Transfers, ScreenGrabTest, testing::Values(ScreenTransfer::SharedMemory, ScreenTransfer::Replies),
                         [](const testing::TestParamInfo<ScreenTransfer>& info) {
                             return info.param == ScreenTransfer::SharedMemory ? "SharedMemory" : "Replies";
                         });

}  // namespace
