#include "core/imaging/QuickBitmap.h"

#include "platform/files/PixelBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

std::size_t RequireBytes(std::int64_t width, std::int64_t height, int bytesPerPixel)
{
    if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max())
        throw std::bad_alloc();
    const auto bytes = platform::PixelBufferBytes(static_cast<int>(width), static_cast<int>(height), bytesPerPixel);
    if (!bytes)
        throw std::bad_alloc();
    return *bytes;
}

}  // namespace

void CQuickBitmap::Create(int width, int height)
{
    Allocate(width, height, Pixels::Cleared);
}

void CQuickBitmap::Resize(int width, int height)
{
    Allocate(width, height, Pixels::Unset);
}

void CQuickBitmap::Allocate(int width, int height, Pixels clear)
{
    const std::size_t pixelBytes = RequireBytes(width, height, 4);
    const std::size_t shadowBytes = RequireBytes(width, height, 3);
    if (m_pPixels && width == m_nWidth && height == m_nHeight) {
        m_pShadow.reset();
        if (m_bShadow)
            m_pShadow.reset(new std::uint8_t[shadowBytes]());
        if (clear == Pixels::Cleared)
            std::memset(m_pPixels.get(), 0, pixelBytes);
        return;
    }

    // Everything is allocated before anything is replaced, so a failure leaves the old picture.
    auto header = std::make_unique<BitmapInfoHeader>();
    header->biWidth = width;
    header->biHeight = height;
    std::unique_ptr<std::uint8_t[]> pixels(clear == Pixels::Cleared ? new std::uint8_t[pixelBytes]()
                                                                     : new std::uint8_t[pixelBytes]);
    std::unique_ptr<std::uint8_t[]> shadow(m_bShadow ? new std::uint8_t[shadowBytes]() : nullptr);
    m_pHeader = std::move(header);
    m_pPixels = std::move(pixels);
    m_pShadow = std::move(shadow);
    m_nWidth = width;
    m_nHeight = height;
    m_nBitsPerPixel = 32;
}

void CQuickBitmap::Free()
{
    m_pHeader.reset();
    m_pPixels.reset();
    m_pShadow.reset();
    m_nWidth = 0;
    m_nHeight = 0;
}

void CQuickBitmap::CopyFrom(const CQuickBitmap& source)
{
    if (source.IsEmpty() || &source == this)
        return;
    m_bShadow = source.m_bShadow;
    Allocate(source.m_nWidth, source.m_nHeight, Pixels::Unset);
    const std::size_t pixels = static_cast<std::size_t>(m_nWidth) * m_nHeight;
    std::memcpy(m_pPixels.get(), source.m_pPixels.get(), pixels * 4);
    if (m_pShadow && source.m_pShadow)
        std::memcpy(m_pShadow.get(), source.m_pShadow.get(), pixels * 3);
}

bool CQuickBitmap::FromRGB24(const std::uint8_t* rgb, int width, int height, const std::atomic<bool>* stop)
{
    Allocate(width, height, rgb == nullptr ? Pixels::Cleared : Pixels::Unset);
    if (rgb == nullptr)
        return true;
    const std::size_t rowPixels = static_cast<std::size_t>(width);
    for (int i = 0; i < height; ++i) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            Free();
            return false;
        }
        const std::uint8_t* from = rgb + static_cast<std::size_t>(height - 1 - i) * rowPixels * 3;
        std::uint8_t* to = m_pPixels.get() + static_cast<std::size_t>(i) * rowPixels * 4;
        for (std::size_t x = 0; x < rowPixels; ++x, from += 3, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = 255;
        }
    }
    return true;
}

void CQuickBitmap::ToRGB24(std::uint8_t* rgb, int width, int height) const
{
    if (rgb == nullptr || IsEmpty() || width != m_nWidth || height != m_nHeight)
        return;
    const std::size_t rowPixels = static_cast<std::size_t>(width);
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* from = m_pPixels.get() + static_cast<std::size_t>(i) * rowPixels * 4;
        std::uint8_t* to = rgb + static_cast<std::size_t>(height - 1 - i) * rowPixels * 3;
        for (std::size_t x = 0; x < rowPixels; ++x, from += 4, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
}

void CQuickBitmap::Crop(int left, int top, int right, int bottom)
{
    const std::int64_t width = static_cast<std::int64_t>(right) - left;
    const std::int64_t height = static_cast<std::int64_t>(bottom) - top;
    if (IsEmpty() || width < 1 || height < 1)
        return;
    RequireBytes(width, height, 4);

    CQuickBitmap part;
    part.Create(static_cast<int>(width), static_cast<int>(height));
    // The columns of the rectangle that lie on the picture; the rest stays black.
    const std::int64_t firstColumn = std::max<std::int64_t>(left, 0);
    const std::int64_t endColumn = std::min<std::int64_t>(right, m_nWidth);
    for (std::int64_t r = 0; r < height; ++r) {
        const std::int64_t sourceRow = top + r;
        if (sourceRow < 0 || sourceRow >= m_nHeight || firstColumn >= endColumn)
            continue;
        std::memcpy(part.m_pPixels.get() + (static_cast<std::size_t>(r) * width + (firstColumn - left)) * 4,
                    m_pPixels.get() + (static_cast<std::size_t>(sourceRow) * m_nWidth + firstColumn) * 4,
                    static_cast<std::size_t>(endColumn - firstColumn) * 4);
    }
    // The cut takes the part's buffers; the part had no companion buffer, and now neither has this.
    m_bShadow = false;
    m_pHeader = std::move(part.m_pHeader);
    m_pPixels = std::move(part.m_pPixels);
    m_pShadow = std::move(part.m_pShadow);
    m_nWidth = part.m_nWidth;
    m_nHeight = part.m_nHeight;
}
