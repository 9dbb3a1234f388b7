// The size a PNG declares, read from hand-written header bytes.
#include "platform/files/PngCodec.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The signature and the start of an IHDR chunk with the given size (the rest of the file does
// not matter to the size).
Bytes Header(std::uint32_t width, std::uint32_t height)
{
    Bytes bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (const std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    bytes.insert(bytes.end(), {8, 2, 0, 0, 0});
    return bytes;
}

TEST(PngCodec, ReadPngSizeTakesTheSizeFromTheHeaderAlone)
{
    struct Case {
        const char* what;
        Bytes bytes;
        std::optional<std::pair<int, int>> size;
    };
    Bytes otherChunk = Header(24, 16);
    otherChunk[12] = 'I', otherChunk[13] = 'D', otherChunk[14] = 'A', otherChunk[15] = 'T';
    Bytes badSignature = Header(24, 16);
    badSignature[1] = 'p';
    Bytes cut = Header(24, 16);
    cut.resize(23);
    const Case cases[] = {
        {"small", Header(24, 16), std::pair(24, 16)},
        {"huge, with nothing behind the header", Header(20000, 20000), std::pair(20000, 20000)},
        {"largest", Header(0x7FFFFFFF, 1), std::pair(0x7FFFFFFF, 1)},
        {"too wide", Header(0x80000000, 1), std::nullopt},
        {"no width", Header(0, 16), std::nullopt},
        {"no height", Header(24, 0), std::nullopt},
        {"cut inside the height", cut, std::nullopt},
        {"first chunk not IHDR", otherChunk, std::nullopt},
        {"not a PNG", badSignature, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto size = platform::ReadPngSize(c.bytes);
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_EQ(size->width, c.size->first);
            EXPECT_EQ(size->height, c.size->second);
        }
    }
}

// A picture is bounded by its pixel count, read from the header before anything else: a header
// alone that claims too many is refused at once, one within the bound reads on (and, being cut
// short, is damaged).
TEST(PngCodec, DecodeRefusesMorePixelsThanTheLargestScreenFromTheHeader)
{
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        int result;
    };
    const Case cases[] = {
        {16384, 16384, platform::kPngDamaged},
        {268435456, 1, platform::kPngDamaged},
        {16385, 16384, platform::kPngTooLarge},
        {1, 268435457, platform::kPngTooLarge},
        {20000, 20000, platform::kPngTooLarge},
        {0x7FFFFFFF, 0x7FFFFFFF, platform::kPngTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        platform::RgbPicture picture{2, 1, Bytes(6, 1)};
        platform::PngResolution resolution{1, 1, 1};
        EXPECT_EQ(platform::DecodePng(Header(c.width, c.height), picture, resolution), c.result);
        EXPECT_TRUE(picture.pixels.empty());
        EXPECT_EQ(picture.width, 0);
    }
    EXPECT_EQ(platform::PngTooLargeText({20000, 30000}),
              L"it is 20000 x 30000 pixels, more than the 16384 x 16384 pixels of the largest screen");
}

}  // namespace
