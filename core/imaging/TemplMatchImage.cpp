#include "core/imaging/TemplMatchImage.h"

#include "platform/files/PixelBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Vertical 1 4 6 4 1 sums of five source rows, byte by byte. The fixed blocks of 16 let the
// compiler turn the loop into vector code; it stays out of line because, inlined, the compiler
// no longer sees that its buffers are apart and leaves the loop scalar.
[[gnu::noinline]] void SumRowsBinomial(const std::uint8_t* __restrict r0, const std::uint8_t* __restrict r1,
                                       const std::uint8_t* __restrict r2, const std::uint8_t* __restrict r3,
                                       const std::uint8_t* __restrict r4, std::uint16_t* __restrict sums,
                                       std::size_t count)
{
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16)
        for (std::size_t k = i; k < i + 16; ++k)
            sums[k] = static_cast<std::uint16_t>(r0[k] + 4 * (r1[k] + r3[k]) + 6 * r2[k] + r4[k]);
    for (; i < count; ++i)
        sums[i] = static_cast<std::uint16_t>(r0[i] + 4 * (r1[i] + r3[i]) + 6 * r2[i] + r4[i]);
}

// Eight 16-bit lanes. The compiler's own loop vectoriser gives up on the shifted reads of the
// horizontal pass, so that pass is written with vectors directly.
using Lanes16 = std::uint16_t __attribute__((vector_size(16)));

Lanes16 LoadLanes(const std::uint16_t* from)
{
    Lanes16 lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

// Horizontal 1 4 6 4 1 sums of the vertical sums at every byte whose neighbours two pixels
// away on both sides exist (bytes 6 to count - 7). A total is at most 256 x 255, so it fits.
void SumColumnsBinomial(const std::uint16_t* sums, std::uint16_t* totals, std::size_t count)
{
    constexpr std::size_t kLanes = sizeof(Lanes16) / sizeof(std::uint16_t);
    std::size_t i = 6;
    for (; i + kLanes + 6 <= count; i += kLanes) {
        const Lanes16 total = LoadLanes(sums + i - 6) + LoadLanes(sums + i + 6)
                              + ((LoadLanes(sums + i - 3) + LoadLanes(sums + i + 3)) << 2) + LoadLanes(sums + i) * 6;
        std::memcpy(totals + i, &total, sizeof total);
    }
    for (; i + 6 < count; ++i)
        totals[i] = static_cast<std::uint16_t>(sums[i - 6] + 4 * (sums[i - 3] + sums[i + 3]) + 6 * sums[i] + sums[i + 6]);
}

// One destination pixel from the vertical sums, with the columns at the picture's edges
// repeated outwards.
void ReduceEdgePixel(const std::uint16_t* sums, int width, int column, std::uint8_t* out)
{
    static constexpr unsigned kWeights[5] = {1, 4, 6, 4, 1};
    for (int channel = 0; channel < 3; ++channel) {
        unsigned total = 0;
        for (int i = 0; i < 5; ++i) {
            const int x = std::clamp(2 * column + i - 2, 0, width - 1);
            total += kWeights[i] * sums[3 * x + channel];
        }
        out[channel] = static_cast<std::uint8_t>(total >> 8);
    }
}

}  // namespace

void CTGemplMatchImage::Clear()
{
    m_pBlock.reset();
    m_pLastRowCopy.reset();
    m_nBytes = 0;
    m_pRows = m_pLastRow = nullptr;
    m_nWidth = m_nHeight = 0;
}

bool CTGemplMatchImage::Allocate(int width, int height)
{
    const auto bytes = platform::PixelBufferBytes(width, height, 3);
    if (!bytes || width < 1 || height < 1) {
        Clear();
        return false;
    }
    if (!m_pBlock || *bytes != m_nBytes) {
        Clear();
        m_pBlock.reset(new (std::nothrow) std::uint8_t[*bytes + kReadSlack]);
        if (!m_pBlock)
            return false;
        m_nBytes = *bytes;
        std::memset(m_pBlock.get() + *bytes, 0, kReadSlack);
    }
    m_pLastRowCopy.reset();
    m_nWidth = width;
    m_nHeight = height;
    m_pRows = m_pBlock.get();
    m_pLastRow = Row(height - 1);
    return true;
}

bool CTGemplMatchImage::SetFromRGB(const std::uint8_t* pixels, int width, int height)
{
    const auto bytes = platform::PixelBufferBytes(width, height, 3);
    if (pixels == nullptr || !bytes || width < 1 || height < 1) {
        Clear();
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    if (rowBytes < kReadSlack) {
        if (!Allocate(width, height))
            return false;
        std::memcpy(m_pBlock.get(), pixels, m_nBytes);
        return true;
    }
    // Only the last row lacks a row after it to read into: it alone is copied.
    Clear();
    m_pLastRowCopy.reset(new (std::nothrow) std::uint8_t[rowBytes + kReadSlack]);
    if (!m_pLastRowCopy)
        return false;
    std::memcpy(m_pLastRowCopy.get(), pixels + *bytes - rowBytes, rowBytes);
    std::memset(m_pLastRowCopy.get() + rowBytes, 0, kReadSlack);
    m_nWidth = width;
    m_nHeight = height;
    m_pRows = pixels;
    m_pLastRow = m_pLastRowCopy.get();
    return true;
}

bool CTGemplMatchImage::SetFromBottomUp32(const std::uint8_t* pixels, int width, int height)
{
    if (pixels == nullptr || !platform::PixelBufferBytes(width, height, 4) || !Allocate(width, height))
        return false;
    const std::size_t sourceRowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = pixels + static_cast<std::size_t>(height - 1 - y) * sourceRowBytes;
        std::uint8_t* out = m_pBlock.get() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, source += 4, out += 3) {
            out[0] = source[2];
            out[1] = source[1];
            out[2] = source[0];
        }
    }
    return true;
}

int ReduceBinomial(const std::uint8_t* source, int width, int height, std::uint8_t* destination,
                   int destinationWidth)
{
    if (width <= 1 || height <= 1)
        return 0;
    const int outWidth = (width + 1) / 2;
    const int outHeight = (height + 1) / 2;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint16_t> sums(rowBytes);
    std::vector<std::uint16_t> totals(rowBytes);

    // Destination columns 1 to (width - 1) / 2 - 1 have both neighbours inside the picture; the
    // first and the last ones reach past an edge.
    const int endInner = std::min(std::max(1, (width - 1) / 2), outWidth);
    for (int r = 0; r < outHeight; ++r) {
        const std::uint8_t* rows[5];
        for (int j = 0; j < 5; ++j)
            rows[j] = source + static_cast<std::size_t>(std::clamp(2 * r + j - 2, 0, height - 1)) * rowBytes;
        SumRowsBinomial(rows[0], rows[1], rows[2], rows[3], rows[4], sums.data(), rowBytes);
        SumColumnsBinomial(sums.data(), totals.data(), rowBytes);

        std::uint8_t* out = destination + static_cast<std::size_t>(r) * destinationWidth * 3;
        ReduceEdgePixel(sums.data(), width, 0, out);
        for (int c = 1; c < endInner; ++c) {
            const std::uint16_t* total = &totals[6 * static_cast<std::size_t>(c)];
            std::uint8_t* pixel = out + 3 * c;
            pixel[0] = static_cast<std::uint8_t>(total[0] >> 8);
            pixel[1] = static_cast<std::uint8_t>(total[1] >> 8);
            pixel[2] = static_cast<std::uint8_t>(total[2] >> 8);
        }
        for (int c = endInner; c < outWidth; ++c)
            ReduceEdgePixel(sums.data(), width, c, out + 3 * c);
    }
    return 1;
}

int BuildMatchPyramid(std::vector<CTGemplMatchImage>& levels, const std::uint8_t* pixels, int width, int height,
                      int maxLevels, bool bottomUp32)
{
    levels.clear();
    if (maxLevels < 1)
        return 0;
    levels.reserve(static_cast<std::size_t>(maxLevels));
    levels.emplace_back();
    const bool filled = bottomUp32 ? levels[0].SetFromBottomUp32(pixels, width, height)
                                   : levels[0].SetFromRGB(pixels, width, height);
    if (!filled) {
        levels.clear();
        return 0;
    }
    while (static_cast<int>(levels.size()) < maxLevels) {
        const CTGemplMatchImage& previous = levels.back();
        const int nextWidth = (previous.m_nWidth + 1) / 2;
        const int nextHeight = (previous.m_nHeight + 1) / 2;
        if (nextWidth < 8 || nextHeight < 6)
            break;
        CTGemplMatchImage next;
        if (!next.Allocate(nextWidth, nextHeight)) {
            levels.clear();
            return 0;
        }
        ReduceBinomial(previous.Pixels(), previous.m_nWidth, previous.m_nHeight, next.Block(), nextWidth);
        levels.push_back(std::move(next));
    }
    return static_cast<int>(levels.size());
}
