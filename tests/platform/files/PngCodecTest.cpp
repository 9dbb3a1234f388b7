// The size a PNG declares, read from hand-written header bytes; files whose header claims more
// than their data holds, written by hand, refused within the memory of the rows they hold; and
// generated files of every layout decoded as libpng's own whole-picture read decodes them.
#include "platform/files/PngCodec.h"

#include "tests/support/LimitedChild.h"
#include "tests/support/PngFixture.h"
#include "tests/support/SeededRandom.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <optional>
#include <string>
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

// A chunk: its length, its type, its data and the CRC of type and data.
Bytes Chunk(const char (&type)[5], const Bytes& data)
{
    Bytes chunk;
    const auto bigEndian = [&chunk](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    bigEndian(static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    bigEndian(static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4))));
    return chunk;
}

// An 8-bit truecolour file of the size with the given image data, ended by IEND unless the data
// is to run on to the end of the file.
Bytes HandWrittenPng(std::uint32_t width, std::uint32_t height, bool interlaced, const Bytes& imageData,
                     bool ended = true)
{
    Bytes header;
    for (const std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    header.insert(header.end(), {8, 2, 0, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    Bytes file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (const Bytes& chunk : {Chunk("IHDR", header), Chunk("IDAT", imageData)})
        file.insert(file.end(), chunk.begin(), chunk.end());
    if (ended) {
        const Bytes end = Chunk("IEND", {});
        file.insert(file.end(), end.begin(), end.end());
    } else {
        file.resize(file.size() - 4);  // no CRC: the file ends inside the chunk
    }
    return file;
}

// The zlib stream of `rows` unfiltered rows of the width, every pixel grey.
Bytes CompressedRows(std::uint32_t width, std::uint32_t rows)
{
    Bytes raw;
    for (std::uint32_t row = 0; row < rows; ++row) {
        raw.push_back(0);  // filter type None
        raw.insert(raw.end(), static_cast<std::size_t>(width) * 3, 0x80);
    }
    Bytes stream(compressBound(static_cast<uLong>(raw.size())));
    uLongf size = static_cast<uLongf>(stream.size());
    if (compress2(stream.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return {};
    stream.resize(size);
    return stream;
}

// A file that declares 16384 x 16384 pixels (805 MB decoded) but holds the data of a few rows
// at most is refused as damaged, at the first row its data lacks: the picture's memory grows
// with the rows decoded, so a few megabytes of address space are enough to refuse it. A file
// holding all of its rows decodes within the same bound: what it costs follows its data.
TEST(PngCodec, AFileWhoseDataEndsEarlyIsRefusedWithinTheMemoryOfTheRowsItHolds)
{
    constexpr std::uint32_t kSide = 16384;
    testsupport::ExpectInLimitedChild(std::uint64_t{64} << 20, 120, [] {
        const Bytes tenRows = CompressedRows(kSide, 10);
        const Bytes startOfRows(tenRows.begin(), tenRows.begin() + 12);
        struct Case {
            const char* what;
            Bytes file;
            int result;
        };
        const Case cases[] = {
            {"no image data", HandWrittenPng(kSide, kSide, false, {}), platform::kPngDamaged},
            {"12 bytes of image data", HandWrittenPng(kSide, kSide, false, startOfRows), platform::kPngDamaged},
            {"interlaced, 12 bytes of image data", HandWrittenPng(kSide, kSide, true, startOfRows),
             platform::kPngDamaged},
            {"a whole stream of ten rows", HandWrittenPng(kSide, kSide, false, tenRows), platform::kPngDamaged},
            {"cut short inside its image data", HandWrittenPng(kSide, kSide, false, tenRows, false),
             platform::kPngDamaged},
            {"ten rows that are all there is", HandWrittenPng(kSide, 10, false, tenRows), platform::kPngOk},
        };
        std::string failures;
        if (cases[1].file.size() != 69)
            failures += "the 12-byte case is " + std::to_string(cases[1].file.size()) + " bytes long\n";
        for (const Case& c : cases) {
            platform::RgbPicture picture;
            platform::PngResolution resolution;
            const int result = platform::DecodePng(c.file, picture, resolution);
            const bool whole = picture.pixels.size() == std::size_t{kSide} * 3 * 10;
            if (result != c.result || (result == platform::kPngOk) != whole)
                failures += std::string(c.what) + ": result " + std::to_string(result) + ", "
                            + std::to_string(picture.pixels.size()) + " bytes of pixels\n";
        }
        return failures;
    });
}

// The bytes of a file as libpng's own read of the whole picture gives them, asked for 8-bit R, G, B.
std::optional<Bytes> ReadWhole(const Bytes& file)
{
    struct Source {
        const Bytes* file;
        std::size_t offset;
    } source{&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::optional<Bytes> pixels;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &source, [](png_structp png, png_bytep out, png_size_t count) {
            auto* from = static_cast<Source*>(png_get_io_ptr(png));
            if (count > from->file->size() - from->offset)
                png_error(png, "cut short");
            std::copy_n(from->file->data() + from->offset, count, out);
            from->offset += count;
        });
        png_read_png(png, info,
                     PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_SCALE_16 | PNG_TRANSFORM_GRAY_TO_RGB | PNG_TRANSFORM_STRIP_ALPHA,
                     nullptr);
        const png_bytepp rows = png_get_rows(png, info);
        const std::size_t rowBytes = png_get_rowbytes(png, info);
        pixels.emplace();
        for (png_uint_32 row = 0; row < png_get_image_height(png, info); ++row)
            pixels->insert(pixels->end(), rows[row], rows[row] + rowBytes);
    } else {
        pixels.reset();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}

// Every colour type and depth, interlaced and not, at sizes that leave some of the seven passes
// of an interlaced picture without pixels, and a picture whose rows outgrow their first rooms:
// the codec, which decodes row by row and spreads the passes itself, gives the bytes libpng's
// whole-picture read gives. With the stop flag raised it gives up and leaves the picture empty.
TEST(PngCodec, GeneratedFilesDecodeAsLibpngReadsTheWholePicture)
{
    struct Kind {
        int colourType;
        int bitDepth;
        int samples;
    };
    const Kind kinds[] = {
        {PNG_COLOR_TYPE_GRAY, 1, 1},       {PNG_COLOR_TYPE_GRAY, 2, 1},       {PNG_COLOR_TYPE_GRAY, 4, 1},
        {PNG_COLOR_TYPE_GRAY, 8, 1},       {PNG_COLOR_TYPE_GRAY, 16, 1},      {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 16, 2}, {PNG_COLOR_TYPE_RGB, 8, 3},       {PNG_COLOR_TYPE_RGB, 16, 3},
        {PNG_COLOR_TYPE_RGB_ALPHA, 8, 4},  {PNG_COLOR_TYPE_RGB_ALPHA, 16, 4}, {PNG_COLOR_TYPE_PALETTE, 1, 1},
        {PNG_COLOR_TYPE_PALETTE, 2, 1},    {PNG_COLOR_TYPE_PALETTE, 4, 1},    {PNG_COLOR_TYPE_PALETTE, 8, 1},
    };
    testsupport::SeededRandom random{40};
    std::vector<testsupport::PngLayout> layouts;
    const auto add = [&](const Kind& kind, int width, int height, bool interlaced, bool noise) {
        const std::size_t rowBytes = (static_cast<std::size_t>(width) * kind.bitDepth * kind.samples + 7) / 8;
        Bytes rows(rowBytes * height);
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = static_cast<std::uint8_t>(noise ? random.Next() : i % rowBytes * 7 + i / rowBytes * 13);
        testsupport::PngLayout layout = testsupport::Layout(width, height, kind.colourType, kind.bitDepth, rows);
        layout.interlaced = interlaced;
        if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
            // Every index the depth can hold has its colour; some are see-through.
            for (int entry = 0; entry < 1 << kind.bitDepth; ++entry)
                layout.palette.push_back({static_cast<png_byte>(random.Next()), static_cast<png_byte>(random.Next()),
                                          static_cast<png_byte>(random.Next())});
            layout.transparency = {0, 128};
        }
        layouts.push_back(std::move(layout));
    };
    for (const Kind& kind : kinds) {
        for (const bool interlaced : {false, true}) {
            for (int size = 0; size < 4; ++size)
                add(kind, 1 + random.Below(size == 0 ? 4 : 40), 1 + random.Below(size == 0 ? 4 : 40), interlaced, true);
        }
    }
    // 18 MB of rows: a megabyte, four, and then the whole picture's room.
    for (const bool interlaced : {false, true})
        add({PNG_COLOR_TYPE_RGB, 8, 3}, 3000, 2000, interlaced, false);

    const std::atomic<bool> raised{true};
    for (const testsupport::PngLayout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << "colour type " << layout.colourType << ", " << layout.bitDepth << " bits, "
                                        << layout.width << " x " << layout.height
                                        << (layout.interlaced ? ", interlaced" : ""));
        const Bytes file = testsupport::EncodeFixture(layout);
        ASSERT_FALSE(file.empty());
        const std::optional<Bytes> expected = ReadWhole(file);
        ASSERT_TRUE(expected);

        platform::RgbPicture picture;
        platform::PngResolution resolution;
        ASSERT_EQ(platform::DecodePng(file, picture, resolution), platform::kPngOk);
        EXPECT_EQ(picture.width, layout.width);
        EXPECT_EQ(picture.height, layout.height);
        EXPECT_TRUE(picture.pixels == *expected);

        EXPECT_EQ(platform::DecodePng(file, picture, resolution, &raised), platform::kPngStopped);
        EXPECT_TRUE(picture.pixels.empty());
    }
}

}  // namespace
