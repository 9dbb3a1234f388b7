#include "platform/files/PngCodec.h"

#include "platform/files/PixelBuffer.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

namespace platform {

namespace {

// libpng reports errors by longjmp back to the setjmp of the function that drove it. The
// functions holding a setjmp below keep only plain data in their frames, so the jump skips
// no destructor; every C++ object lives in their callers.

[[noreturn]] void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp)
{
}

// libpng's two structures for one read or one write, released together.
struct PngSession {
    enum class Direction { Read, Write };

    explicit PngSession(Direction direction) : direction(direction)
    {
        png = direction == Direction::Read
                  ? png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning)
                  : png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
        if (png != nullptr)
            info = png_create_info_struct(png);
    }
    ~PngSession()
    {
        if (direction == Direction::Read)
            png_destroy_read_struct(&png, &info, nullptr);
        else
            png_destroy_write_struct(&png, &info);
    }
    PngSession(const PngSession&) = delete;
    PngSession& operator=(const PngSession&) = delete;

    bool Ready() const { return png != nullptr && info != nullptr; }

    Direction direction;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->offset)
        png_error(png, "cut short");
    std::memcpy(out, reader->data + reader->offset, count);
    reader->offset += count;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        out->insert(out->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (failed)
        png_error(png, "out of memory");
}

void FlushNothing(png_structp)
{
}

// Reads the header and asks for 8-bit R, G, B rows whatever the file holds. The passes of an
// interlaced picture are left apart: libpng would want the whole picture's room for the first.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height, bool* interlaced,
                PngResolution* resolution)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16)
        png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    // Also drops the alpha that a transparency chunk would add to palette or grey pictures.
    png_set_strip_alpha(png);
    png_read_update_info(png, info);

    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    *interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(*width) * 3)
        return false;
    png_uint_32 x = 0;
    png_uint_32 y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit) != 0)
        *resolution = PngResolution{static_cast<double>(x), static_cast<double>(y), unit};
    return true;
}

// Decodes the next row; false when the data is damaged or ends before it.
bool ReadRow(png_structp png, png_bytep row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_row(png, row, nullptr);
    return true;
}

// The room a picture's rows get first. From there the room grows fourfold as rows arrive, and
// straight to the whole picture's once it would pass a quarter of that: past the first room it
// is never more than sixteen times the rows decoded, and the rows are moved to a new room a few
// times, all these copies together less than a third of the whole picture.
constexpr std::size_t kFirstRowRoom = std::size_t{1} << 20;

// Room for `needed` bytes of rows in a store that holds `whole` bytes once complete; false when
// memory ran out.
bool MakeRoom(std::vector<std::uint8_t>& store, std::size_t needed, std::size_t whole)
{
    try {
        if (needed > store.capacity()) {
            const std::size_t room = std::max({needed, 4 * store.capacity(), kFirstRowRoom});
            store.reserve(room > whole / 4 ? whole : room);
        }
        store.resize(needed);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

// Decodes `rows` rows into the store, keeping `keptBytes` of each, and the store grows only as the
// rows arrive: a file whose data ends early costs the memory of the rows it held, not of the size
// its header declares. libpng writes a whole row of the picture, `rowBytes`, for each row, even
// for a pass of an interlaced picture whose rows are shorter. The stop flag is looked at before
// each row.
int ReadRows(png_structp png, std::size_t rowBytes, std::size_t keptBytes, png_uint_32 rows,
             std::vector<std::uint8_t>& store, const std::atomic<bool>* stop)
{
    std::vector<std::uint8_t> wholeRow;
    if (keptBytes < rowBytes && !MakeRoom(wholeRow, rowBytes, rowBytes))
        return kPngOutOfMemory;
    for (png_uint_32 row = 0; row < rows; ++row) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed))
            return kPngStopped;
        const std::size_t start = row * keptBytes;
        if (!MakeRoom(store, start + keptBytes, keptBytes * rows))
            return kPngOutOfMemory;
        if (!ReadRow(png, wholeRow.empty() ? store.data() + start : wholeRow.data()))
            return kPngDamaged;
        if (!wholeRow.empty())
            std::copy_n(wholeRow.data(), keptBytes, store.data() + start);
    }
    return kPngOk;
}

// An interlaced picture arrives in seven passes, each a smaller picture of every eighth, fourth or
// second pixel of the whole. Each pass is decoded into a store of its own as its rows arrive, and
// the passes are spread over the picture only once every one of them was whole.
int ReadPasses(png_structp png, png_uint_32 width, png_uint_32 height, std::vector<std::uint8_t>& pixels,
               const std::atomic<bool>* stop)
{
    constexpr int kPasses = 7;
    const std::size_t rowBytes = std::size_t{width} * 3;
    std::array<std::vector<std::uint8_t>, kPasses> passes;
    for (int pass = 0; pass < kPasses; ++pass) {
        const png_uint_32 columns = PNG_PASS_COLS(width, pass);
        const png_uint_32 rows = PNG_PASS_ROWS(height, pass);
        // libpng itself skips the passes that hold no pixel of a small picture.
        if (columns == 0 || rows == 0)
            continue;
        const int result = ReadRows(png, rowBytes, std::size_t{columns} * 3, rows, passes[pass], stop);
        if (result != kPngOk)
            return result;
    }
    if (!MakeRoom(pixels, rowBytes * height, rowBytes * height))
        return kPngOutOfMemory;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (passes[pass].empty())
            continue;
        const std::uint8_t* from = passes[pass].data();
        for (png_uint_32 row = 0; row < PNG_PASS_ROWS(height, pass); ++row) {
            std::uint8_t* to = pixels.data() + PNG_ROW_FROM_PASS_ROW(row, pass) * rowBytes;
            for (png_uint_32 column = 0; column < PNG_PASS_COLS(width, pass); ++column, from += 3)
                std::copy_n(from, 3, to + std::size_t{PNG_COL_FROM_PASS_COL(column, pass)} * 3);
        }
        std::vector<std::uint8_t>().swap(passes[pass]);
    }
    return kPngOk;
}

bool WriteAll(png_structp png, png_infop info, const std::uint8_t* rgb, png_uint_32 width,
              png_uint_32 height, const PngResolution* resolution)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const double x = std::round(resolution->x);
    const double y = std::round(resolution->y);
    if (x >= 1.0 && y >= 1.0 && x <= 0x7FFFFFFF && y <= 0x7FFFFFFF)
        png_set_pHYs(png, info, static_cast<png_uint_32>(x), static_cast<png_uint_32>(y), resolution->unit);
    png_write_info(png, info);
    const png_size_t rowBytes = static_cast<png_size_t>(width) * 3;
    for (png_uint_32 row = 0; row < height; ++row)
        png_write_row(png, rgb + row * rowBytes);
    png_write_end(png, info);
    return true;
}

}  // namespace

std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> file)
{
    // Signature (8 bytes), then the IHDR chunk: length 13, type, width and height big-endian.
    constexpr std::uint8_t kHeaderStart[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (file.size() < 24 || png_sig_cmp(file.data(), 0, 8) != 0
        || !std::equal(std::begin(kHeaderStart), std::end(kHeaderStart), file.begin() + 8))
        return std::nullopt;
    const auto bigEndian = [&](std::size_t at) {
        return static_cast<std::uint32_t>(file[at]) << 24 | static_cast<std::uint32_t>(file[at + 1]) << 16
               | static_cast<std::uint32_t>(file[at + 2]) << 8 | file[at + 3];
    };
    const std::uint32_t width = bigEndian(16);
    const std::uint32_t height = bigEndian(20);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return std::nullopt;
    return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

bool ExceedsLargestScreen(PngSize size)
{
    return static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height) > kMostPngPixels;
}

std::wstring PngTooLargeText(PngSize size)
{
    const std::wstring most = std::to_wstring(kMostPngSide);
    return L"it is " + std::to_wstring(size.width) + L" x " + std::to_wstring(size.height) + L" pixels, more than the "
           + most + L" x " + most + L" pixels of the largest screen";
}

int DecodePng(std::span<const std::uint8_t> file, RgbPicture& picture, PngResolution& resolution,
              const std::atomic<bool>* stop)
{
    picture = RgbPicture{};
    resolution = PngResolution{};
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0)
        return kPngNotPng;
    // A header that libpng would refuse is left to it: the file is damaged.
    if (const auto size = ReadPngSize(file); size && ExceedsLargestScreen(*size))
        return kPngTooLarge;

    const PngSession session(PngSession::Direction::Read);
    if (!session.Ready())
        return kPngOutOfMemory;
    const png_structp png = session.png;
    const png_infop info = session.info;

    MemoryReader reader{file.data(), file.size(), 0};
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool interlaced = false;
    PngResolution read;
    if (!ReadHeader(png, info, &width, &height, &interlaced, &read))
        return kPngDamaged;
    if (!PixelBufferBytes(static_cast<std::int64_t>(width) * 3, height) || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return kPngDamaged;

    RgbPicture decoded;
    const int result = interlaced ? ReadPasses(png, width, height, decoded.pixels, stop)
                                  : ReadRows(png, std::size_t{width} * 3, std::size_t{width} * 3, height, decoded.pixels, stop);
    if (result != kPngOk)
        return result;

    decoded.width = static_cast<int>(width);
    decoded.height = static_cast<int>(height);
    picture = std::move(decoded);
    resolution = read;
    return kPngOk;
}

int EncodePng(const std::uint8_t* rgb, int width, int height, const PngResolution& resolution,
              std::vector<std::uint8_t>& file)
{
    file.clear();
    if (rgb == nullptr || width < 1 || height < 1 || !PixelBufferBytes(width, height, 3))
        return kPngCannotWrite;

    const PngSession session(PngSession::Direction::Write);
    if (!session.Ready())
        return kPngOutOfMemory;
    const png_structp png = session.png;
    const png_infop info = session.info;

    png_set_write_fn(png, &file, WriteToMemory, FlushNothing);
    if (!WriteAll(png, info, rgb, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), &resolution)) {
        file.clear();
        return kPngCannotWrite;
    }
    return kPngOk;
}

}  // namespace platform
