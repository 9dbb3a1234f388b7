// A picture as the imaging code passes it around: 3 bytes per pixel in the order R, G, B,
// rows top-down, each row exactly 3 x width bytes. Screen grabs and PNG files both arrive in
// this form.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace platform
