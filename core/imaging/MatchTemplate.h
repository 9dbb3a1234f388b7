// Finds where a small captured picture (a Match and Click anchor) lies in a picture of the
// screen. The search is coarse to fine: both pictures become image pyramids, the smallest
// screen level is searched at every position, and the best position is refined level by level
// in small windows. The matcher keeps no state between calls.
#pragma once

#include <cstdint>

// A rectangle in the screen picture's pixels; right and bottom are exclusive.
struct MatchRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const MatchRect&) const = default;
};

// The pixel form of both pictures of one call. With bottomUp32 false: 3 bytes per pixel, rows
// top-down, rows of exactly 3 x width bytes (R, G, B as the image container holds them). With
// bottomUp32 true: 4 bytes per pixel B, G, R, x, rows bottom-up, rows of exactly 4 x width
// bytes (a CQuickBitmap's pixels).
//
// Returns (left, top, left + templateWidth, top + templateHeight) in top-down screen-picture
// coordinates, or the empty rectangle (all 0) when the template matches nowhere well enough,
// is larger than the screen picture, or either picture is empty or too large to hold.
MatchRect MatchTemplate(const std::uint8_t* screenPixels, int screenWidth, int screenHeight,
                        const std::uint8_t* templatePixels, int templateWidth, int templateHeight, bool bottomUp32);
