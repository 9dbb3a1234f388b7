// One picture as 32-bit pixels in the layout that device-independent bitmaps use: 4 bytes per
// pixel in the order blue, green, red, alpha, rows stored bottom-up (the first row in memory is
// the picture's bottom row), each row exactly 4 x width bytes, together with its 40-byte
// header. The template matcher reads these pixels directly (its bottom-up 32-bit form). Plain
// pixel code, used on the user-interface thread; it needs no display.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

// The 40-byte header of a device-independent bitmap, field for field.
struct BitmapInfoHeader {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;  // positive: rows bottom-up
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 32;
    std::uint32_t biCompression = 0;  // uncompressed
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

class CQuickBitmap {
public:
    CQuickBitmap() = default;
    virtual ~CQuickBitmap() = default;
    // Holders copy pictures with CopyFrom, and hand them on by moving.
    CQuickBitmap(const CQuickBitmap&) = delete;
    CQuickBitmap& operator=(const CQuickBitmap&) = delete;
    CQuickBitmap(CQuickBitmap&&) noexcept = default;
    CQuickBitmap& operator=(CQuickBitmap&&) noexcept = default;

    // A black picture of the given size with every alpha byte 0. With the same size as before
    // the buffers are kept and only cleared. Throws std::bad_alloc when the buffers cannot be
    // had, or their size cannot exist.
    void Create(int width, int height);
    // As Create, but the pixels are left as they are: for a caller that writes every one at once.
    void Resize(int width, int height);
    // Makes this a copy of source; nothing happens when source is empty.
    void CopyFrom(const CQuickBitmap& source);
    // The picture of a buffer of width x height pixels R, G, B, rows top-down, no padding;
    // every alpha byte becomes 255. The caller passes a buffer of that size. With a stop flag it
    // is looked at before each row; once it is raised the bitmap is freed and false returned.
    bool FromRGB24(const std::uint8_t* rgb, int width, int height, const std::atomic<bool>* stop = nullptr);
    // Writes the picture into such a buffer; writes nothing when rgb is null or the size is
    // not the bitmap's.
    void ToRGB24(std::uint8_t* rgb, int width, int height) const;
    // Keeps only [left, right) x [top, bottom), where x counts columns from the left and y
    // counts stored rows, that is rows from the picture's bottom; the part outside the picture
    // becomes black with alpha 0. Nothing happens when the bitmap is empty or the rectangle is.
    void Crop(int left, int top, int right, int bottom);

    // Frees the picture; the bitmap is empty again.
    void Free();

    bool IsEmpty() const { return !m_pPixels || m_nWidth < 1 || m_nHeight < 1; }

    std::unique_ptr<BitmapInfoHeader> m_pHeader;
    std::unique_ptr<std::uint8_t[]> m_pPixels;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBitsPerPixel = 32;
    // An optional 24-bit companion buffer of width x height x 3 bytes, kept when m_bShadow is
    // set at the time of Create.
    std::unique_ptr<std::uint8_t[]> m_pShadow;
    bool m_bShadow = false;

private:
    // Whether Allocate clears the pixels: a caller that writes every pixel at once leaves them
    // unset, as clearing a full-screen picture costs as much as filling it.
    enum class Pixels { Cleared, Unset };
    // Create's sizing, with the pixels cleared or not; the companion buffer is always cleared.
    void Allocate(int width, int height, Pixels pixels);
};
