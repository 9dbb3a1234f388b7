// The image container's PNG reading and writing, checked against files written and read here
// with libpng directly, and its result codes and attribute rules.
#include "core/imaging/ISImageEx.h"

#include "platform/files/PngCodec.h"
#include "tests/support/PngFixture.h"
#include "tests/support/RefusedFiles.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <climits>
#include <cstdio>
#include <fstream>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::Interlaced;
using testsupport::Layout;
using testsupport::PngLayout;
using testsupport::WriteFixture;

Bytes Ramp(int count)
{
    Bytes bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i * 9));
    return bytes;
}

// What a written file holds, read back with libpng's own reader.
struct ReadBack {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = -1;
    bool hasPhysical = false;
    png_uint_32 physicalX = 0;
    png_uint_32 physicalY = 0;
    int physicalUnit = -1;
    Bytes pixels;
};

ReadBack ReadFixture(const std::filesystem::path& path)
{
    ReadBack out;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        out.width = png_get_image_width(png, info);
        out.height = png_get_image_height(png, info);
        out.bitDepth = png_get_bit_depth(png, info);
        out.colourType = png_get_color_type(png, info);
        out.hasPhysical =
            png_get_pHYs(png, info, &out.physicalX, &out.physicalY, &out.physicalUnit) != 0;
        const png_bytepp rows = png_get_rows(png, info);
        const std::size_t rowBytes = png_get_rowbytes(png, info);
        for (png_uint_32 y = 0; y < out.height; ++y)
            out.pixels.insert(out.pixels.end(), rows[y], rows[y] + rowBytes);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return out;
}

Bytes PixelsOf(const CISImageEx& image)
{
    if (!image.HasPixels())
        return {};
    return Bytes(image.Pixels(), image.Pixels() + static_cast<std::size_t>(image.m_nHeight) * image.GetRowBytes());
}

}  // namespace

TEST(ISImageEx, EveryKindOfPngReadsAs24BitRgb)
{
    struct Case {
        const char* name;
        PngLayout layout;
        Bytes expected;
    };
    const Case cases[] = {
        {"truecolour", Layout(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 250, 251, 252}), {1, 2, 3, 250, 251, 252}},
        {"alpha dropped",
         Layout(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {10, 20, 30, 0, 40, 50, 60, 128}),
         {10, 20, 30, 40, 50, 60}},
        {"palette with transparency",
         Layout(3, 1, PNG_COLOR_TYPE_PALETTE, 2, {0b00'01'10'00}, {{9, 8, 7}, {200, 100, 50}, {0, 255, 1}}, {0, 128}),
         {9, 8, 7, 200, 100, 50, 0, 255, 1}},
        {"1-bit grey", Layout(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0b101'00000}), {255, 255, 255, 0, 0, 0, 255, 255, 255}},
        {"grey with a transparent colour",
         Layout(2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 99}, {}, {}, png_color_16{0, 0, 0, 0, 7}),
         {7, 7, 7, 99, 99, 99}},
        {"16-bit grey and alpha",
         Layout(3, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0x12, 0x34, 0x80, 0}),
         {255, 255, 255, 0, 0, 0, 18, 18, 18}},
        {"16-bit truecolour", Layout(1, 1, PNG_COLOR_TYPE_RGB, 16, {0xFF, 0, 0, 0x10, 0xFF, 0xFF}), {254, 0, 255}},
        {"interlaced", Interlaced(Layout(3, 3, PNG_COLOR_TYPE_RGB, 8, Ramp(27))), Ramp(27)},
    };
    testsupport::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder.Path() / "fixture.png";
        ASSERT_TRUE(WriteFixture(path, c.layout));
        CISImageEx image;
        EXPECT_EQ(image.ReadFromFile(path), 0);
        EXPECT_EQ(image.m_nWidth, c.layout.width);
        EXPECT_EQ(image.m_nHeight, c.layout.height);
        EXPECT_EQ(image.m_nBitsPerPixel, 24);
        EXPECT_EQ(image.m_nPaletteCount, 0);
        EXPECT_EQ(image.m_nFormat, CISImageEx::kFormatPng);
        EXPECT_EQ(image.m_strSourcePath, path);
        EXPECT_EQ(PixelsOf(image), c.expected);
    }
}

TEST(ISImageEx, ResolutionPerMetreReadsPerCentimetreAndIsSavedTruncated)
{
    struct Case {
        std::array<png_uint_32, 3> physical;
        double x, y;
        int unit;
        double saveX, saveY;
    };
    const Case cases[] = {
        {{3780, 3780, PNG_RESOLUTION_METER}, 37.8, 37.8, CISImageEx::kUnitPerCentimetre, 37, 37},
        {{2, 1, PNG_RESOLUTION_UNKNOWN}, 2, 1, CISImageEx::kUnitNone, 2, 1},
    };
    testsupport::TempFolder folder;
    const auto path = folder.Path() / "a.png";
    for (const Case& c : cases) {
        PngLayout layout = Layout(1, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3});
        layout.physical = c.physical;
        ASSERT_TRUE(WriteFixture(path, layout));
        CISImageEx image;
        ASSERT_EQ(image.ReadFromFile(path), 0);
        EXPECT_DOUBLE_EQ(image.m_dResolutionX, c.x);
        EXPECT_DOUBLE_EQ(image.m_dResolutionY, c.y);
        EXPECT_EQ(image.m_nResolutionUnit, c.unit);
        EXPECT_DOUBLE_EQ(image.m_dSaveResolutionX, c.saveX);
        EXPECT_DOUBLE_EQ(image.m_dSaveResolutionY, c.saveY);
        EXPECT_EQ(image.m_nSaveResolutionUnit, c.unit);
    }
    // Without a resolution in the file: 0 by 0, no unit.
    ASSERT_TRUE(WriteFixture(path, Layout(1, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3})));
    CISImageEx image;
    ASSERT_EQ(image.ReadFromFile(path), 0);
    EXPECT_EQ(image.m_dResolutionX, 0.0);
    EXPECT_EQ(image.m_nResolutionUnit, CISImageEx::kUnitNone);
}

TEST(ISImageEx, SavedImagesAreEightBitTruecolourWithTheSaveResolution)
{
    testsupport::TempFolder folder;
    CISImageEx image;
    ASSERT_EQ(image.Create(3, 2, 24), 0);
    for (int i = 0; i < 18; ++i)
        image.Pixels()[i] = static_cast<std::uint8_t>(i * 13);

    struct Case {
        int unit;
        double resolution;
        bool hasPhysical;
        png_uint_32 perMetre;
    };
    // A fresh image's unit is none: the file carries no resolution (0 by 0).
    const Case cases[] = {{CISImageEx::kUnitNone, 300, false, 0},
                          {CISImageEx::kUnitPerInch, 96, true, 3780},
                          {CISImageEx::kUnitPerCentimetre, 37, true, 3700}};
    for (const Case& c : cases) {
        image.m_nSaveResolutionUnit = c.unit;
        image.m_dSaveResolutionX = image.m_dSaveResolutionY = c.resolution;
        const auto path = folder.Path() / "out.png";
        ASSERT_EQ(image.SaveToFile(path), 0);
        const ReadBack file = ReadFixture(path);
        EXPECT_EQ(file.width, 3u);
        EXPECT_EQ(file.height, 2u);
        EXPECT_EQ(file.bitDepth, 8);
        EXPECT_EQ(file.colourType, PNG_COLOR_TYPE_RGB);
        EXPECT_EQ(file.pixels, PixelsOf(image));
        EXPECT_EQ(file.hasPhysical, c.hasPhysical);
        if (c.hasPhysical) {
            EXPECT_EQ(file.physicalX, c.perMetre);
            EXPECT_EQ(file.physicalY, c.perMetre);
            EXPECT_EQ(file.physicalUnit, PNG_RESOLUTION_METER);
        }
    }
    // Written files read back as they were.
    CISImageEx again;
    ASSERT_EQ(again.ReadFromFile(folder.Path() / "out.png"), 0);
    EXPECT_EQ(PixelsOf(again), PixelsOf(image));
}

TEST(ISImageEx, SavingReplacesAFileWholeOrNotAtAll)
{
    testsupport::TempFolder folder;
    CISImageEx image;
    ASSERT_EQ(image.Create(2, 2, 24), 0);
    image.Fill(0x0000FF);
    const auto path = folder.Path() / "anchor.png";
    std::ofstream(path) << "old";
    ASSERT_EQ(image.SaveToFile(path), 0);
    EXPECT_EQ(ReadFixture(path).pixels, PixelsOf(image));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    const auto nowhere = folder.Path() / "missing" / "anchor.png";
    EXPECT_EQ(image.SaveToFile(nowhere), platform::kPngCannotWrite);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST(ISImageEx, UnreadableFilesLeaveTheImageWithoutPixels)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(WriteFixture(folder.Path() / "whole.png", Layout(4, 4, PNG_COLOR_TYPE_RGB, 8, Bytes(48, 77))));
    std::ifstream whole(folder.Path() / "whole.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), {});
    std::ofstream(folder.Path() / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() - 20);
    std::ofstream(folder.Path() / "text.png") << "not a picture at all";
    testsupport::NamedPipe pipe(folder.Path() / "pipe.png");
    ASSERT_TRUE(pipe.Made());
    testsupport::MakeSparseFile(folder.Path() / "huge.png", CISImageEx::kMaxImageFileBytes + 1);
    // A header of a few bytes that claims 1.2 GB of pixels: refused before anything is decoded.
    std::ofstream(folder.Path() / "vast.png", std::ios::binary)
        << bytes.substr(0, 16) << std::string("\0\0\x4E\x20\0\0\x4E\x20", 8) << bytes.substr(24);

    struct Case {
        const char* file;
        int result;
        int bitsPerPixel;  // a file that opens but cannot be decoded still sets 24
        const wchar_t* refusal;
    };
    const Case cases[] = {
        {"missing.png", platform::kPngCannotOpen, 0, L""},
        {"text.png", platform::kPngNotPng, 24, L""},
        {"cut.png", platform::kPngDamaged, 24, L""},
        // Files no reader takes are not opened at all.
        {"pipe.png", platform::kPngCannotOpen, 0, L"it is not a regular file"},
        {"/dev/zero", platform::kPngCannotOpen, 0, L"it is not a regular file"},
        {"huge.png", platform::kPngCannotOpen, 0, L"it is larger than 256 MB, far more than any such file holds"},
        {"vast.png", platform::kPngTooLarge, 24,
         L"it is 20000 x 20000 pixels, more than the 16384 x 16384 pixels of the largest screen"},
        {"", platform::kPngCannotOpen, 0, L""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CISImageEx image;
        ASSERT_EQ(image.Create(5, 5, 24), 0);  // the read frees what was there
        const auto path = *c.file ? folder.Path() / c.file : std::filesystem::path();
        std::wstring refusal = L"left from before";
        EXPECT_EQ(image.ReadFromFile(path, &refusal), c.result);
        EXPECT_EQ(refusal, c.refusal);
        // Told alike from the file's kind, length and header alone.
        EXPECT_EQ(CISImageEx::RefusalOfFile(path), c.refusal);
        EXPECT_FALSE(image.HasPixels());
        EXPECT_EQ(image.m_nWidth, 0);
        EXPECT_EQ(image.m_nHeight, 0);
        EXPECT_EQ(image.m_nBitsPerPixel, c.bitsPerPixel);
        EXPECT_EQ(image.SaveToFile(folder.Path() / "never.png"), CISImageEx::kResultNoPixels);
        EXPECT_EQ(image.Fill(0x808080), CISImageEx::kResultNoPixels);
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "never.png"));
    }
    EXPECT_FALSE(pipe.ReaderWasReleased()) << "the pipe was opened";
}

TEST(ISImageEx, CreateSizesTheBlockByDepthAndRefusesImpossibleSizes)
{
    struct Case {
        int width, height, bits;
        int result;
        int rowBytes;
        int paletteCount;
        bool refusedByTheAllocator = false;
    };
    const Case cases[] = {
        {10, 3, 24, 0, 30, 0},          {10, 3, 32, 0, 40, 0},      {10, 3, 8, 0, 10, 256},
        {10, 3, 1, 0, 2, 2},            {-1, 5, 24, 1, 0, 0},       {INT_MAX, INT_MAX, 24, 1, 0, 0},
        {INT_MAX, INT_MAX, 1, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        if (c.refusedByTheAllocator && !testsupport::kHugeAllocationsThrow)
            continue;
        CISImageEx image;
        EXPECT_EQ(image.Create(c.width, c.height, c.bits), c.result) << c.width << "x" << c.height << "x" << c.bits;
        EXPECT_EQ(image.HasPixels(), c.result == 0);
        EXPECT_EQ(image.GetRowBytes(), c.rowBytes);
        EXPECT_EQ(image.m_nPaletteCount, c.paletteCount);
    }
}

TEST(ISImageEx, FillPaintsEveryPixelInTheColour)
{
    CISImageEx image;
    ASSERT_EQ(image.Create(3, 2, 24), 0);
    EXPECT_EQ(image.Fill(0x808080), 0);
    EXPECT_EQ(PixelsOf(image), Bytes(18, 0x80));
    // The colour is 0x00BBGGRR; pixels are R, G, B.
    EXPECT_EQ(image.Fill(0x00112233), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Bytes(image.Pixels() + i * 3, image.Pixels() + i * 3 + 3), (Bytes{0x33, 0x22, 0x11}));
}

TEST(ISImageEx, CopyFromMakesAnIndependentImageWithTheAttributes)
{
    testsupport::TempFolder folder;
    const auto path = folder.Path() / "a.png";
    PngLayout layout = Layout(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6});
    layout.physical = {{5000, 5000, PNG_RESOLUTION_METER}};
    ASSERT_TRUE(WriteFixture(path, layout));
    CISImageEx source;
    ASSERT_EQ(source.ReadFromFile(path), 0);

    CISImageEx copy;
    EXPECT_EQ(copy.CopyFrom(source), 0);
    source.FreePixels();
    source.FreePixels();  // twice is harmless
    EXPECT_EQ(PixelsOf(copy), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(copy.m_nBitsPerPixel, 24);
    EXPECT_EQ(copy.m_nFormat, CISImageEx::kFormatPng);
    EXPECT_EQ(copy.m_strSourcePath, path);
    EXPECT_DOUBLE_EQ(copy.m_dResolutionX, 50.0);
    EXPECT_EQ(copy.m_nResolutionUnit, CISImageEx::kUnitPerCentimetre);
    // The save resolution is the copy's own.
    EXPECT_EQ(copy.m_dSaveResolutionX, 300.0);
    EXPECT_EQ(copy.m_nSaveResolutionUnit, CISImageEx::kUnitNone);

    CISImageEx empty;
    EXPECT_EQ(copy.CopyFrom(empty), CISImageEx::kResultNoPixels);
    EXPECT_EQ(PixelsOf(copy), (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(ISImageEx, TakesOverAScreenPictureOfTheRightSize)
{
    CISImageEx image;
    EXPECT_EQ(image.SetFromPicture(platform::RgbPicture{2, 1, {1, 2, 3, 4, 5, 6}}), 0);
    EXPECT_EQ(image.m_nWidth, 2);
    EXPECT_EQ(image.m_nBitsPerPixel, 24);
    EXPECT_EQ(PixelsOf(image), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(image.SetFromPicture(platform::RgbPicture{2, 2, {1, 2, 3}}), CISImageEx::kResultNoPixels);
    EXPECT_EQ(PixelsOf(image), (Bytes{1, 2, 3, 4, 5, 6}));
}
