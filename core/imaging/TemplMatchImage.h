// One level of an image pyramid for the template matcher, and the building of a pyramid:
// level 0 is the picture itself, each further level half the size of the one before, made by
// a 5 x 5 binomial filter taken at the even pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CTGemplMatchImage {
public:
    // The matcher reads rows in blocks of 16 bytes that may run past a row's last pixel; a row
    // read that way (PaddedRow) has at least this many bytes after its last pixel.
    static constexpr std::size_t kReadSlack = 16;

    int m_nWidth = 0;
    int m_nHeight = 0;

    // Sizes the level with a block of its own, keeping the block when the size stays the
    // same. False, leaving the level empty, when the size is impossible or the block cannot
    // be had.
    bool Allocate(int width, int height);

    // Takes 3-byte pixels, rows top-down. They are read where they are, without a copy, as
    // long as the level is used; only a picture too narrow for that is copied.
    bool SetFromRGB(const std::uint8_t* pixels, int width, int height);
    // Converts 4-byte pixels with rows bottom-up (B, G, R, x) into 3-byte R, G, B rows top-down.
    bool SetFromBottomUp32(const std::uint8_t* pixels, int width, int height);

    // Rows of exactly 3 x width bytes, one after the other.
    const std::uint8_t* Pixels() const { return m_pRows; }
    // The level's own block, after Allocate.
    std::uint8_t* Block() { return m_pBlock.get(); }
    const std::uint8_t* Row(int y) const { return m_pRows + static_cast<std::size_t>(y) * m_nWidth * 3; }
    // The row, readable kReadSlack bytes past its last pixel: the next row follows every row
    // but the last, which comes from the block's slack or from a copy of its own.
    const std::uint8_t* PaddedRow(int y) const { return y + 1 < m_nHeight ? Row(y) : m_pLastRow; }

private:
    void Clear();

    std::unique_ptr<std::uint8_t[]> m_pBlock;
    std::size_t m_nBytes = 0;  // the pixel bytes of the block
    const std::uint8_t* m_pRows = nullptr;
    const std::uint8_t* m_pLastRow = nullptr;
    // The last row of pixels read in place, followed by zero bytes.
    std::unique_ptr<std::uint8_t[]> m_pLastRowCopy;
};

// Writes the half-size level ((width + 1) / 2 by (height + 1) / 2) of a source level into
// destination, whose rows are destinationWidth pixels. Returns 1, or 0 and writes nothing
// when the source is a single pixel wide or high.
int ReduceBinomial(const std::uint8_t* source, int width, int height, std::uint8_t* destination,
                   int destinationWidth);

// Fills an empty level list with at most maxLevels levels and returns how many it made: none
// when the picture is empty or cannot be held.
int BuildMatchPyramid(std::vector<CTGemplMatchImage>& levels, const std::uint8_t* pixels, int width, int height,
                      int maxLevels, bool bottomUp32);
