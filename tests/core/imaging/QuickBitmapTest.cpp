// The 32-bit bottom-up pixel buffer: its header, its conversions to and from tightly packed
// R, G, B rows, cropping, copying, and that the template matcher reads it as it is.
#include "core/imaging/QuickBitmap.h"

#include "core/imaging/MatchTemplate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// width x height pixels R, G, B, each byte different.
Bytes Rgb(int width, int height, int seed = 1)
{
    Bytes bytes(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return bytes;
}

Bytes PixelsOf(const CQuickBitmap& bitmap)
{
    return Bytes(bitmap.m_pPixels.get(), bitmap.m_pPixels.get() + static_cast<std::size_t>(bitmap.m_nWidth) * bitmap.m_nHeight * 4);
}

// The 4 bytes of stored pixel (x, row), rows counted from the bottom.
Bytes Stored(const CQuickBitmap& bitmap, int x, int row)
{
    const std::uint8_t* p = bitmap.m_pPixels.get() + (static_cast<std::size_t>(row) * bitmap.m_nWidth + x) * 4;
    return Bytes(p, p + 4);
}

}  // namespace

TEST(QuickBitmap, CreateMakesABlackPictureWithItsHeader)
{
    CQuickBitmap bitmap;
    EXPECT_TRUE(bitmap.IsEmpty());
    bitmap.Create(5, 3);
    EXPECT_FALSE(bitmap.IsEmpty());
    EXPECT_EQ(PixelsOf(bitmap), Bytes(60, 0));
    const BitmapInfoHeader& h = *bitmap.m_pHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 5);
    EXPECT_EQ(h.biHeight, 3);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 32);
    EXPECT_EQ(h.biCompression, 0u);
    EXPECT_EQ(h.biSizeImage + h.biClrUsed + h.biClrImportant, 0u);
    EXPECT_EQ(h.biXPelsPerMeter + h.biYPelsPerMeter, 0);
    // The header's bytes are the 40-byte little-endian record.
    std::uint8_t raw[40];
    std::memcpy(raw, &h, 40);
    const Bytes expected = {40, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 1, 0, 32, 0};
    EXPECT_EQ(Bytes(raw, raw + 16), expected);
    EXPECT_EQ(Bytes(raw + 16, raw + 40), Bytes(24, 0));
}

TEST(QuickBitmap, CreateWithTheSameSizeClearsWithoutReallocating)
{
    CQuickBitmap bitmap;
    const Bytes rgb = Rgb(4, 2);
    bitmap.FromRGB24(rgb.data(), 4, 2);
    const std::uint8_t* pixels = bitmap.m_pPixels.get();
    bitmap.Create(4, 2);
    EXPECT_EQ(bitmap.m_pPixels.get(), pixels);
    EXPECT_EQ(PixelsOf(bitmap), Bytes(32, 0));
}

TEST(QuickBitmap, ImpossibleSizesThrowAndKeepThePicture)
{
    CQuickBitmap bitmap;
    const Bytes rgb = Rgb(2, 2);
    bitmap.FromRGB24(rgb.data(), 2, 2);
    EXPECT_THROW(bitmap.Create(INT_MAX, INT_MAX), std::bad_alloc);
    EXPECT_THROW(bitmap.Create(-1, 4), std::bad_alloc);
    EXPECT_EQ(bitmap.m_nWidth, 2);
    Bytes back(12);
    bitmap.ToRGB24(back.data(), 2, 2);
    EXPECT_EQ(back, rgb);
}

TEST(QuickBitmap, RgbRoundTripsAndTheFirstRowIsStoredLast)
{
    const Bytes rgb = Rgb(3, 2);
    CQuickBitmap bitmap;
    bitmap.FromRGB24(rgb.data(), 3, 2);
    // The picture's top-left pixel (R, G, B = rgb[0..2]) is stored as B, G, R, 255 in the last row.
    EXPECT_EQ(Stored(bitmap, 0, 1), (Bytes{rgb[2], rgb[1], rgb[0], 255}));
    EXPECT_EQ(Stored(bitmap, 2, 0), (Bytes{rgb[17], rgb[16], rgb[15], 255}));
    Bytes back(rgb.size());
    bitmap.ToRGB24(back.data(), 3, 2);
    EXPECT_EQ(back, rgb);

    // A buffer of another size, or none, is left alone.
    for (const auto& size : {std::pair{2, 2}, std::pair{3, 3}, std::pair{4, 2}}) {
        Bytes other(static_cast<std::size_t>(size.first) * size.second * 3, 0xCC);
        bitmap.ToRGB24(other.data(), size.first, size.second);
        EXPECT_EQ(other, Bytes(other.size(), 0xCC));
    }
    bitmap.ToRGB24(nullptr, 3, 2);

    // With the stop flag down it converts alike; raised, it gives up and leaves nothing.
    std::atomic<bool> stop{false};
    CQuickBitmap stoppable;
    EXPECT_TRUE(stoppable.FromRGB24(rgb.data(), 3, 2, &stop));
    EXPECT_EQ(Stored(stoppable, 0, 1), Stored(bitmap, 0, 1));
    stop = true;
    EXPECT_FALSE(stoppable.FromRGB24(rgb.data(), 3, 2, &stop));
    EXPECT_TRUE(stoppable.IsEmpty());
}

TEST(QuickBitmap, CropCutsStoredRowsAndPadsOutsideWithBlack)
{
    const Bytes rgb = Rgb(4, 3);
    CQuickBitmap source;
    source.FromRGB24(rgb.data(), 4, 3);

    CQuickBitmap whole;
    whole.CopyFrom(source);
    whole.Crop(0, 0, 4, 3);
    EXPECT_EQ(PixelsOf(whole), PixelsOf(source));

    for (const auto& empty : {std::array{1, 0, 1, 3}, std::array{0, 2, 4, 2}, std::array{3, 0, 1, 3}}) {
        CQuickBitmap unchanged;
        unchanged.CopyFrom(source);
        unchanged.Crop(empty[0], empty[1], empty[2], empty[3]);
        EXPECT_EQ(unchanged.m_nWidth, 4);
        EXPECT_EQ(PixelsOf(unchanged), PixelsOf(source));
    }

    // Columns 2 to 4 of stored rows 1 to 3: column 4 and row 3 lie outside.
    CQuickBitmap part;
    part.CopyFrom(source);
    part.Crop(2, 1, 5, 4);
    ASSERT_EQ(part.m_nWidth, 3);
    ASSERT_EQ(part.m_nHeight, 3);
    EXPECT_EQ(part.m_pHeader->biWidth, 3);
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 3; ++x) {
            const bool inside = x < 2 && row < 2;
            EXPECT_EQ(Stored(part, x, row), inside ? Stored(source, 2 + x, 1 + row) : Bytes(4, 0)) << x << "," << row;
        }

    // A cut of the screen rectangle with top-down rows t to b - 1 passes H - b and H - t.
    CQuickBitmap cut;
    cut.CopyFrom(source);
    cut.Crop(1, 3 - 2, 3, 3 - 0);  // top-down rows 0 and 1, columns 1 and 2
    Bytes cutRgb(2 * 2 * 3);
    cut.ToRGB24(cutRgb.data(), 2, 2);
    EXPECT_EQ(Bytes(cutRgb.begin(), cutRgb.begin() + 6), Bytes(rgb.begin() + 3, rgb.begin() + 9));
    EXPECT_EQ(Bytes(cutRgb.begin() + 6, cutRgb.end()), Bytes(rgb.begin() + 15, rgb.begin() + 21));
}

TEST(QuickBitmap, CopyFromAnEmptyBitmapChangesNothing)
{
    const Bytes rgb = Rgb(2, 3);
    CQuickBitmap bitmap;
    bitmap.FromRGB24(rgb.data(), 2, 3);
    CQuickBitmap empty;
    bitmap.CopyFrom(empty);
    EXPECT_EQ(bitmap.m_nWidth, 2);
    EXPECT_EQ(bitmap.m_nHeight, 3);

    CQuickBitmap copy;
    copy.CopyFrom(bitmap);
    bitmap.Create(1, 1);
    Bytes back(rgb.size());
    copy.ToRGB24(back.data(), 2, 3);
    EXPECT_EQ(back, rgb);
}

TEST(QuickBitmap, CompanionBufferFollowsCreateCopyAndCrop)
{
    CQuickBitmap bitmap;
    bitmap.m_bShadow = true;
    bitmap.Create(3, 2);
    ASSERT_NE(bitmap.m_pShadow, nullptr);
    bitmap.m_pShadow[5] = 9;
    CQuickBitmap copy;
    copy.CopyFrom(bitmap);
    ASSERT_NE(copy.m_pShadow, nullptr);
    EXPECT_EQ(copy.m_pShadow[5], 9);
    copy.Crop(0, 0, 2, 2);
    EXPECT_FALSE(copy.m_bShadow);
    EXPECT_EQ(copy.m_pShadow, nullptr);
}

TEST(QuickBitmap, TheMatcherReadsItsPixelsAsTheyAre)
{
    std::vector<std::uint8_t> screen = Rgb(60, 40, 3);
    for (std::size_t i = 0; i < screen.size(); ++i)
        screen[i] = static_cast<std::uint8_t>((i * i * 2654435761u) >> 13);
    std::vector<std::uint8_t> anchor(20 * 12 * 3);
    for (int y = 0; y < 12; ++y)
        std::memcpy(&anchor[y * 20 * 3], &screen[((y + 25) * 60 + 37) * 3], 20 * 3);

    CQuickBitmap screenBitmap;
    screenBitmap.FromRGB24(screen.data(), 60, 40);
    CQuickBitmap anchorBitmap;
    anchorBitmap.FromRGB24(anchor.data(), 20, 12);
    const MatchRect expected{37, 25, 57, 37};
    EXPECT_EQ(MatchTemplate(screen.data(), 60, 40, anchor.data(), 20, 12, false), expected);
    EXPECT_EQ(MatchTemplate(screenBitmap.m_pPixels.get(), 60, 40, anchorBitmap.m_pPixels.get(), 20, 12, true),
              expected);
}

// Conversions and copies write every pixel without clearing first: into a bitmap that held
// another picture of the same size (whose buffers are kept) or of another size, generated
// pictures come out exactly as a plain per-pixel conversion makes them.
TEST(QuickBitmap, FillsAndCopiesLeaveNothingOfTheOldPicture)
{
    for (const auto& [width, height] : {std::pair {1, 1}, std::pair {5, 3}, std::pair {64, 48}, std::pair {333, 7}}) {
        const Bytes rgb = Rgb(width, height, width + height);
        Bytes want(static_cast<std::size_t>(width) * height * 4);
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* from = &rgb[(static_cast<std::size_t>(height - 1 - row) * width + x) * 3];
                std::uint8_t* to = &want[(static_cast<std::size_t>(row) * width + x) * 4];
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
                to[3] = 255;
            }
        for (const auto& [oldWidth, oldHeight] : {std::pair {width, height}, std::pair {width + 1, 2}}) {
            const Bytes old = Rgb(oldWidth, oldHeight, 99);
            CQuickBitmap filled;
            filled.FromRGB24(old.data(), oldWidth, oldHeight);
            filled.FromRGB24(rgb.data(), width, height);
            EXPECT_EQ(PixelsOf(filled), want) << width << " x " << height;
            CQuickBitmap copied;
            copied.FromRGB24(old.data(), oldWidth, oldHeight);
            copied.CopyFrom(filled);
            EXPECT_EQ(PixelsOf(copied), want) << width << " x " << height;
        }
        // Without pixels to take, the picture is black.
        CQuickBitmap none;
        none.FromRGB24(rgb.data(), width, height);
        none.FromRGB24(nullptr, width, height);
        EXPECT_EQ(PixelsOf(none), Bytes(want.size(), 0));
    }
}
