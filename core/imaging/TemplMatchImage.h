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
    // The matcher reads rows in blocks of 16 bytes that may run past a row's last pixel; the
    // block carries this many zero bytes after the pixels so that such reads stay inside it.
    static constexpr std::size_t kReadSlack = 16;

    // Pixels 3 bytes each, rows top-down, each row exactly 3 x width bytes.
    std::unique_ptr<std::uint8_t[]> m_pPixels;
    int m_nWidth = 0;
    int m_nHeight = 0;

    // Sizes the level, keeping the block when the size stays the same. False, leaving the
    // level empty, when the size is impossible or the block cannot be had.
    bool Allocate(int width, int height);

    // Copies 3-byte pixels, rows top-down.
    bool SetFromRGB(const std::uint8_t* pixels, int width, int height);
    // Converts 4-byte pixels with rows bottom-up (B, G, R, x) into 3-byte R, G, B rows top-down.
    bool SetFromBottomUp32(const std::uint8_t* pixels, int width, int height);

    const std::uint8_t* Row(int y) const { return m_pPixels.get() + static_cast<std::size_t>(y) * m_nWidth * 3; }

private:
    std::size_t m_nBytes = 0;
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
