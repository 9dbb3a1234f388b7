// Scoring of one placement of a template level on a screen level for the template matcher, and
// a cheap lower bound of that score that rules most placements out before they are scored.
// Scores are sums of absolute byte differences over the placement: every placement on one level
// shares the divisor of the mean score, so a lower sum is exactly a lower mean score.
#pragma once

#include "core/imaging/TemplMatchImage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A template level with each row padded to whole blocks of 16 bytes, so that a row is compared
// block by block with the vector sum-of-absolute-differences instruction.
class MatchTemplateRows {
public:
    explicit MatchTemplateRows(const CTGemplMatchImage& level);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The difference sum of the template placed at (x, y) on the screen level, or some value at
    // least `bound` as soon as the rows summed so far reach it: such a placement cannot win.
    std::uint64_t PlacementSum(const CTGemplMatchImage& screen, int x, int y, std::uint64_t bound) const;

private:
    int m_width;
    int m_height;
    std::size_t m_stride;  // bytes per padded row, a whole number of blocks
    std::vector<std::uint8_t> m_bytes;  // padding bytes are zero
    // 0xFF over the bytes of a row's last block that belong to the template, 0 over the padding.
    std::uint8_t m_lastMask[16] = {};
};

// The difference sum of a placement is at least the difference of the colour totals of the
// template and of the screen area it covers, channel by channel (|sum a - sum b| <= sum |a - b|).
// For each row of positions the filter keeps the screen's column totals over the template's
// height (moved down one row at a time), sums them along the row, and takes the gaps to the
// template's totals for all positions of the row at once.
class ColourTotalFilter {
public:
    // The gaps are signed 32-bit numbers: 765 x the template's pixels must fit.
    static bool Fits(const CTGemplMatchImage& templ);

    ColourTotalFilter(const CTGemplMatchImage& screen, const CTGemplMatchImage& templ);

    // Makes the bounds of the positions on row y ready; rows are best taken in order.
    void BeginRow(int y);

    std::uint64_t LowerBound(int x) const
    {
        const std::uint32_t* gap = &m_gaps[3 * static_cast<std::size_t>(x)];
        return static_cast<std::uint64_t>(gap[0]) + gap[1] + gap[2];
    }

private:
    const CTGemplMatchImage& m_screen;
    int m_height;
    std::size_t m_span;  // the template's row in bytes
    int m_firstRow = -2;
    // Per screen byte, its column's total over the template's height from the current row, and
    // running sums of those along the row per channel. Both wrap around; only differences of
    // areas are used, and those fit.
    std::vector<std::uint32_t> m_columns;
    std::vector<std::uint32_t> m_prefix;
    std::vector<std::uint32_t> m_gaps;    // per position and channel of the current row
    std::vector<std::uint32_t> m_wanted;  // the template's channel totals, repeated
};
