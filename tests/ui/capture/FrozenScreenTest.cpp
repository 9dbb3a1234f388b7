// The capture window's pictures made in one pass over the grab are the pictures that the plain
// steps make: the grab as R, G, B rows turned into a bitmap, copied, the copy halved channel by
// channel and drawn on the canvas; and so is the shown picture drawn again from the bitmap.
// Generated screens, as the display holds them (padded rows, an undefined top byte) and as a
// grab without shared memory packs them.
#include "ui/capture/FrozenScreen.h"

#include "tests/fakes/FakeScreenGrab.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

platform::RgbPicture RandomPicture(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    platform::RgbPicture picture {width, height, Bytes(static_cast<std::size_t>(width) * height * 3)};
    for (std::uint8_t& byte : picture.pixels)
        byte = static_cast<std::uint8_t>(random());
    return picture;
}

Bytes PixelsOf(const CQuickBitmap& bitmap)
{
    return Bytes(bitmap.m_pPixels.get(), bitmap.m_pPixels.get() + static_cast<std::size_t>(bitmap.m_nWidth) * bitmap.m_nHeight * 4);
}

std::vector<std::uint32_t> PixelsOf(CaptureCanvas& canvas)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < canvas.Height(); ++y)
        pixels.insert(pixels.end(), canvas.Row(y), canvas.Row(y) + canvas.Width());
    return pixels;
}

// The plain steps: the bitmap of the picture, and a copy of it dimmed to half where asked.
void PlainPictures(const platform::RgbPicture& picture, bool dimmed, CQuickBitmap& shown, CQuickBitmap& bright)
{
    bright.FromRGB24(picture.pixels.data(), picture.width, picture.height);
    shown.CopyFrom(bright);
    if (!dimmed)
        return;
    std::uint8_t* pixel = shown.m_pPixels.get();
    for (int index = 0; index < picture.width * picture.height; ++index, pixel += 4) {
        pixel[0] >>= 1;
        pixel[1] >>= 1;
        pixel[2] >>= 1;
    }
}

// The words are the grab's: they become the shown picture, which the canvas draws on as they are.
void ExpectSamePictures(const platform::ScreenWords& words, const platform::RgbPicture& picture, bool dimmed)
{
    CQuickBitmap frozen;
    FreezeScreen(words, dimmed, frozen);
    CaptureCanvas canvas;
    canvas.Borrow(words);
    CaptureCanvas redrawn;
    redrawn.Resize(picture.width, picture.height);
    DrawFrozenScreen(frozen, dimmed, redrawn);

    CQuickBitmap plainShown;
    CQuickBitmap plainBright;
    PlainPictures(picture, dimmed, plainShown, plainBright);
    CaptureCanvas plainCanvas;
    plainCanvas.Create(picture.width, picture.height);
    plainCanvas.DrawBitmap(plainShown, 0, 0);
    ASSERT_EQ(frozen.m_nWidth, picture.width);
    ASSERT_EQ(frozen.m_nHeight, picture.height);
    EXPECT_EQ(PixelsOf(frozen), PixelsOf(plainBright));
    ASSERT_EQ(canvas.Width(), picture.width);
    ASSERT_EQ(canvas.Height(), picture.height);
    EXPECT_EQ(PixelsOf(canvas), PixelsOf(plainCanvas));
    EXPECT_EQ(PixelsOf(redrawn), PixelsOf(plainCanvas));
}

struct ScreenCase {
    int width;
    int height;
    int padding;  // words after each row
};

constexpr ScreenCase kScreens[] = {{1, 1, 0}, {7, 3, 0}, {33, 20, 5}, {64, 48, 16}};

TEST(FrozenScreenTest, PaddedRowsWithAnyTopByteMakeThePlainPictures)
{
    for (const ScreenCase& screen : kScreens) {
        for (const bool dimmed : {true, false}) {
            SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height << " dimmed " << dimmed);
            const platform::RgbPicture picture = RandomPicture(screen.width, screen.height, screen.width * 31 + dimmed);
            const std::size_t stride = static_cast<std::size_t>(screen.width + screen.padding);
            std::mt19937 random(7);
            std::vector<std::uint32_t> words(stride * screen.height);
            for (std::uint32_t& word : words)
                word = static_cast<std::uint32_t>(random());  // the padding and every top byte
            for (int y = 0; y < screen.height; ++y) {
                for (int x = 0; x < screen.width; ++x) {
                    const std::uint8_t* rgb = &picture.pixels[(static_cast<std::size_t>(y) * screen.width + x) * 3];
                    std::uint32_t& word = words[y * stride + x];
                    word = (word & 0xFF000000) | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
                }
            }
            ExpectSamePictures({screen.width, screen.height, stride, words.data()}, picture, dimmed);
        }
    }
}

TEST(FrozenScreenTest, AGrabThatPacksItsPictureMakesThePlainPictures)
{
    FakeScreenGrab grab;
    for (const ScreenCase& screen : kScreens) {
        grab.screen = RandomPicture(screen.width, screen.height, screen.height);
        const std::optional<platform::ScreenWords> words = grab.GrabScreenWords();
        ASSERT_TRUE(words);
        ExpectSamePictures(*words, *grab.screen, true);
    }
    grab.screen.reset();
    EXPECT_FALSE(grab.GrabScreenWords());
}

}  // namespace
