// PNG files to and from 24-bit R, G, B pictures, in memory. Any PNG reads as 8-bit truecolour:
// palettes are looked up, grey is spread over the three channels, 16-bit samples are scaled to
// 8 bits and an alpha channel is dropped. Files are always written as 8-bit truecolour.
#pragma once

#include "platform/files/RgbPicture.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Result codes of the image operations. 0 is success; 1 and 5 are the image container's own
// (out of memory, no pixels), so the codec's failures keep clear of them.
enum PngResult : int {
    kPngOk = 0,
    kPngOutOfMemory = 1,
    kPngCannotOpen = 2,   // the file could not be read
    kPngNotPng = 3,       // the bytes do not start with the PNG signature
    kPngDamaged = 4,      // the PNG is cut short, damaged or of a size that cannot be held
    kPngCannotWrite = 6,  // the file could not be written
    kPngTooLarge = 7,     // the header declares more pixels than kMostPngPixels
    kPngStopped = 8,      // the decode was given up on request
};

// Every picture this program reads is a part of a screen, and no screen holds more than
// 16384 x 16384 pixels. A file that declares more is refused from its header before anything
// is decoded: a file of a few kilobytes can claim gigabytes of pixels.
inline constexpr int kMostPngSide = 16384;
inline constexpr std::uint64_t kMostPngPixels = static_cast<std::uint64_t>(kMostPngSide) * kMostPngSide;

// The physical resolution as a PNG's pHYs chunk holds it: pixels per unit along x and y; unit 1
// is the metre, 0 an unknown unit (only the aspect ratio is meaningful). All zero when absent.
struct PngResolution {
    double x = 0.0;
    double y = 0.0;
    int unit = 0;
};

inline constexpr int kPngUnitMetre = 1;

// The size a PNG file declares in its header (the IHDR chunk that must come first), read
// without decoding anything; nothing when the bytes do not begin a PNG or the size is not one
// a PNG may have (0, or above 2^31 - 1).
struct PngSize {
    int width = 0;
    int height = 0;
};
std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> file);

// Whether a picture of that size holds more than kMostPngPixels.
bool ExceedsLargestScreen(PngSize size);

// Why a picture of that size is refused, as the end of a sentence that names the file:
// "it is 20000 x 20000 pixels, more than the 16384 x 16384 pixels of the largest screen".
std::wstring PngTooLargeText(PngSize size);

// Decodes a whole PNG file; kPngTooLarge, before anything is decoded, when its header declares
// more than kMostPngPixels. Rows are decoded one by one and the picture's memory grows as they
// arrive, so a file whose data ends early is refused as damaged having cost no more than the
// rows it held. With a stop flag, the decode looks at it before each row and gives up with
// kPngStopped once it is raised. On failure the picture is left empty.
int DecodePng(std::span<const std::uint8_t> file, RgbPicture& picture, PngResolution& resolution,
              const std::atomic<bool>* stop = nullptr);

// Encodes width x height pixels of 3 bytes (R, G, B, rows top-down, no padding). A resolution
// whose x or y rounds to less than 1 is left out of the file.
int EncodePng(const std::uint8_t* rgb, int width, int height, const PngResolution& resolution,
              std::vector<std::uint8_t>& file);

}  // namespace platform
