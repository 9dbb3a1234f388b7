// The program's raster image: a block of pixels with its size and depth, read from and written
// to PNG files. Every image of this program holds 24-bit pixels, 3 bytes each in the order
// R, G, B, rows top-down without padding. Operations report result codes and never throw:
// 0 success, 1 out of memory, 5 the image has no pixels, otherwise a code of the PNG codec
// (platform/files/PngCodec.h).
#pragma once

#include "platform/files/RgbPicture.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

class CISImageEx {
public:
    static constexpr int kResultOk = 0;
    static constexpr int kResultOutOfMemory = 1;
    static constexpr int kResultNoPixels = 5;

    static constexpr int kFormatPng = 6;
    static constexpr int kFormatNone = 27;

    // Resolution units.
    static constexpr int kUnitNone = 1;
    static constexpr int kUnitPerInch = 2;
    static constexpr int kUnitPerCentimetre = 3;

    CISImageEx() = default;
    virtual ~CISImageEx() = default;
    CISImageEx(const CISImageEx&) = delete;
    CISImageEx& operator=(const CISImageEx&) = delete;

    // Releases the pixels; width, height, depth and palette count become 0.
    virtual void FreePixels();

    // A block of width x height pixels of the given depth (1, 8, 24 or 32 bits), not cleared.
    int Create(int width, int height, int bitsPerPixel);

    // Takes over a picture's pixels as a 24-bit image (a screen grab, for instance). Returns 5,
    // leaving the image as it was, when the picture's pixels do not match its size.
    int SetFromPicture(platform::RgbPicture&& picture);

    // Decodes PNG bytes into 24-bit pixels. The depth becomes 24 and the palette count 0 even
    // when the bytes cannot be decoded; the pixels and size change only on success. A raised
    // stop flag gives the decode up between two rows (platform::kPngStopped).
    int ReadFromSource(std::span<const std::uint8_t> source, const std::atomic<bool>* stop = nullptr);

    // A picture file holds at most a part of the screen: an uncompressed 8K screen is 100 MB,
    // and a PNG of it no more than a little over that.
    static constexpr std::uint64_t kMaxImageFileBytes = 256ull << 20;

    // The whole read of an image file: FreePixels, read the file, ReadFromSource, and remember
    // the path. A file that cannot be read, is not a regular file or is larger than
    // kMaxImageFileBytes leaves the image empty with depth 0. When the file is refused for its
    // kind or its size (in bytes or in pixels), the refusal (when asked for) says why, as the
    // end of a sentence that names the file; otherwise it is left empty. A raised stop flag
    // gives the decode up as in ReadFromSource.
    int ReadFromFile(const std::filesystem::path& path, std::wstring* refusal = nullptr,
                     const std::atomic<bool>* stop = nullptr);

    // The refusal ReadFromFile would give the file for its kind or its size, told from the file's
    // kind, its length and its header alone, which costs no more than opening it; empty when the
    // file is not refused (it may still turn out damaged when it is decoded).
    static std::wstring RefusalOfFile(const std::filesystem::path& path);

    // Writes a 24-bit truecolour PNG carrying the save resolution. The file is replaced only
    // when the whole new file could be written.
    int SaveToFile(const std::filesystem::path& path) const;

    int CopyFrom(const CISImageEx& source);
    // Palette, depth, read resolution, source path and format; not the save resolution.
    void CopyAttributes(const CISImageEx& source);

    // Fills the whole image with a colour 0x00BBGGRR; returns 0, or 5 without pixels.
    int Fill(std::uint32_t colour);

    int GetRowBytes() const;
    bool HasPixels() const { return !m_Pixels.empty(); }
    std::uint8_t* Pixels() { return HasPixels() ? m_Pixels.data() : nullptr; }
    const std::uint8_t* Pixels() const { return HasPixels() ? m_Pixels.data() : nullptr; }

    double m_dResolutionX = 0.0;
    double m_dResolutionY = 0.0;
    int m_nResolutionUnit = kUnitNone;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBitsPerPixel = 0;
    int m_nPaletteCount = 0;
    std::array<std::uint32_t, 256> m_Palette{};
    int m_nFormat = kFormatNone;
    std::filesystem::path m_strSourcePath;
    double m_dSaveResolutionX = 300.0;
    double m_dSaveResolutionY = 300.0;
    int m_nSaveResolutionUnit = kUnitNone;

private:
    void ReadResolution(double x, double y, int unit);

    std::vector<std::uint8_t> m_Pixels;
};
