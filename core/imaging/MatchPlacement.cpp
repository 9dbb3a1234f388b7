#include "core/imaging/MatchPlacement.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kBlock = 16;

// MoveColumnTotals and AreaGaps stay out of line: inlined into their caller, the compiler no
// longer sees that their buffers are apart and leaves their loops scalar.

// Sum of |screen - templ| over a padded row, block by block with the vector sum-of-absolute-
// differences instruction, added up in the two halves of a vector register. In the last block
// the screen bytes past the template's row (further pixels, or the row's slack) are masked to
// zero, as the template's padding is, so they add nothing.
inline __m128i RowDifference(const std::uint8_t* screen, const std::uint8_t* templ, __m128i lastMask,
                             std::size_t stride, __m128i total)
{
    std::size_t i = 0;
    for (; i + kBlock < stride; i += kBlock) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(screen + i));
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(templ + i));
        total = _mm_add_epi64(total, _mm_sad_epu8(s, t));
    }
    const __m128i s = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(screen + i)), lastMask);
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(templ + i));
    return _mm_add_epi64(total, _mm_sad_epu8(s, t));
}

std::uint64_t Lanes(__m128i total)
{
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(total))
           + static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(total, total)));
}

// totals[i] += entering[i] - leaving[i] (or + entering[i] alone without leaving).
[[gnu::noinline]] void MoveColumnTotals(std::uint32_t* __restrict totals, const std::uint8_t* __restrict entering,
                                        const std::uint8_t* __restrict leaving, std::size_t count)
{
    std::size_t i = 0;
    if (leaving == nullptr) {
        for (; i + kBlock <= count; i += kBlock)
            for (std::size_t k = i; k < i + kBlock; ++k)
                totals[k] += entering[k];
    } else {
        for (; i + kBlock <= count; i += kBlock)
            for (std::size_t k = i; k < i + kBlock; ++k)
                totals[k] += static_cast<std::uint32_t>(entering[k]) - leaving[k];
    }
    for (; i < count; ++i)
        totals[i] += entering[i] - (leaving != nullptr ? leaving[i] : 0u);
}

// gaps[i] = |(prefix[i + span] - prefix[i]) - wanted[i]|, in wrapping unsigned arithmetic whose
// true results fit a signed 32-bit number.
[[gnu::noinline]] void AreaGaps(const std::uint32_t* __restrict prefix, const std::uint32_t* __restrict wanted,
                                std::size_t span, std::uint32_t* __restrict gaps, std::size_t count)
{
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (std::size_t k = i; k < i + kBlock; ++k) {
            const auto gap = static_cast<std::int32_t>(prefix[k + span] - prefix[k] - wanted[k]);
            gaps[k] = static_cast<std::uint32_t>(gap < 0 ? -gap : gap);
        }
    for (; i < count; ++i) {
        const auto gap = static_cast<std::int32_t>(prefix[i + span] - prefix[i] - wanted[i]);
        gaps[i] = static_cast<std::uint32_t>(gap < 0 ? -gap : gap);
    }
}

}  // namespace

MatchTemplateRows::MatchTemplateRows(const CTGemplMatchImage& level)
    : m_width(level.m_nWidth), m_height(level.m_nHeight)
{
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * 3;
    m_stride = (rowBytes + kBlock - 1) / kBlock * kBlock;
    m_bytes.assign(m_stride * static_cast<std::size_t>(m_height), 0);
    for (int r = 0; r < m_height; ++r)
        std::memcpy(&m_bytes[m_stride * static_cast<std::size_t>(r)], level.Row(r), rowBytes);
    const std::size_t lastReal = rowBytes - (m_stride - kBlock);
    std::fill(m_lastMask, m_lastMask + lastReal, 0xFF);
}

std::uint64_t MatchTemplateRows::PlacementSum(const CTGemplMatchImage& screen, int x, int y,
                                              std::uint64_t bound) const
{
    const std::size_t offset = static_cast<std::size_t>(x) * 3;
    const __m128i lastMask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_lastMask));
    __m128i total = _mm_setzero_si128();
    const std::uint8_t* templ = m_bytes.data();
    for (int r = 0; r < m_height; ++r, templ += m_stride) {
        total = RowDifference(screen.PaddedRow(y + r) + offset, templ, lastMask, m_stride, total);
        if (const std::uint64_t sum = Lanes(total); sum >= bound || r + 1 == m_height)
            return sum;
    }
    return 0;
}

bool ColourTotalFilter::Fits(const CTGemplMatchImage& templ)
{
    return static_cast<std::uint64_t>(templ.m_nWidth) * templ.m_nHeight <= 0x7FFFFFFFu / 765;
}

ColourTotalFilter::ColourTotalFilter(const CTGemplMatchImage& screen, const CTGemplMatchImage& templ)
    : m_screen(screen), m_height(templ.m_nHeight), m_span(static_cast<std::size_t>(templ.m_nWidth) * 3),
      m_columns(static_cast<std::size_t>(screen.m_nWidth) * 3), m_prefix(m_columns.size() + 3),
      m_gaps(m_columns.size() - m_span + 3), m_wanted(m_gaps.size())
{
    std::uint32_t totals[3] = {};
    for (int r = 0; r < templ.m_nHeight; ++r)
        for (std::size_t i = 0; i < m_span; ++i)
            totals[i % 3] += templ.Row(r)[i];
    for (std::size_t i = 0; i < m_wanted.size(); ++i)
        m_wanted[i] = totals[i % 3];
}

void ColourTotalFilter::BeginRow(int y)
{
    const std::size_t count = m_columns.size();
    if (y == m_firstRow + 1) {
        MoveColumnTotals(m_columns.data(), m_screen.Row(y - 1 + m_height), m_screen.Row(y - 1), count);
    } else {
        std::fill(m_columns.begin(), m_columns.end(), 0);
        for (int r = 0; r < m_height; ++r)
            MoveColumnTotals(m_columns.data(), m_screen.Row(y + r), nullptr, count);
    }
    m_firstRow = y;
    // m_prefix[i] is the total of the column bytes before i of the same channel.
    const std::uint32_t* columns = m_columns.data();
    std::uint32_t* prefix = m_prefix.data();
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    for (std::size_t i = 0; i < count; i += 3) {
        prefix[i + 3] = red += columns[i];
        prefix[i + 4] = green += columns[i + 1];
        prefix[i + 5] = blue += columns[i + 2];
    }
    AreaGaps(m_prefix.data(), m_wanted.data(), m_span, m_gaps.data(), m_gaps.size());
}
