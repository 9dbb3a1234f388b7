// The blur of 4-byte pixels: flat pictures stay as they are, the spotlight disc gets its soft
// edge, and small radii use the sampled kernel with its exact integer results.
#include "core/imaging/GaussianRecBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Pixels {
    int width;
    int height;
    Bytes bytes;

    Pixels(int w, int h, std::uint8_t fill = 0) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 4, fill) {}
    std::uint8_t& At(int x, int y, int channel = 0) { return bytes[(static_cast<std::size_t>(y) * width + x) * 4 + channel]; }
    void SetPixel(int x, int y, std::uint8_t value)
    {
        for (int c = 0; c < 4; ++c)
            At(x, y, c) = value;
    }
    void Blur(double horizontal, double vertical)
    {
        CGaussianRecBlur::Blur(bytes.data(), width, height, horizontal, vertical);
    }
};

// The capture window's spotlight: all four bytes 255 inside radius sqrt(800) of (40, 40).
Pixels Disc()
{
    Pixels disc(80, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if ((x - 40) * (x - 40) + (y - 40) * (y - 40) <= 800)
                disc.SetPixel(x, y, 255);
    return disc;
}

}  // namespace

TEST(GaussianRecBlur, FlatPicturesComeBackUnchanged)
{
    struct Case {
        std::uint8_t value;
        double horizontal, vertical;
    };
    const Case cases[] = {{255, 10.0, 10.0}, {0, 10.0, 10.0}, {137, 10.0, 10.0}, {200, 2.5, 40.0},
                          {255, 1.0, 1.0},   {99, 0.5, 7.0},   {255, 0.3, 0.3}};
    for (const Case& c : cases) {
        Pixels flat(23, 17, c.value);
        flat.Blur(c.horizontal, c.vertical);
        EXPECT_EQ(flat.bytes, Bytes(flat.bytes.size(), c.value)) << int(c.value) << " " << c.horizontal << " " << c.vertical;
    }
}

TEST(GaussianRecBlur, TheSpotlightDiscGetsItsSoftEdge)
{
    Pixels disc = Disc();
    const Pixels sharp = disc;
    disc.Blur(10.0, 10.0);
    // About 2, 36, 142, 233 and 253 along the middle row.
    const int expected[][2] = {{4, 2}, {8, 36}, {12, 142}, {16, 233}, {20, 253}};
    for (const auto& e : expected)
        EXPECT_NEAR(disc.At(e[0], 40), e[1], 5) << "x " << e[0];

    // Everywhere within 2 of a true Gaussian of the same deviation (edges repeated outwards).
    const double sigma = 11 / std::sqrt(2 * std::log(255.0));
    std::vector<double> kernel;
    for (int i = -20; i <= 20; ++i)
        kernel.push_back(std::exp(-i * i / (2 * sigma * sigma)));
    double sum = 0;
    for (const double w : kernel)
        sum += w;
    const auto clamp = [](int v) { return std::clamp(v, 0, 79); };
    std::vector<double> columns(80 * 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            for (int i = -20; i <= 20; ++i)
                columns[y * 80 + x] += kernel[i + 20] / sum * sharp.bytes[(clamp(y + i) * 80 + x) * 4];
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            double ideal = 0;
            for (int i = -20; i <= 20; ++i)
                ideal += kernel[i + 20] / sum * columns[y * 80 + clamp(x + i)];
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(disc.At(x, y, c), ideal, 2.0) << x << "," << y;
        }
}

TEST(GaussianRecBlur, DifferentRadiiSpreadDifferentlyAlongRowsAndColumns)
{
    Pixels dot(61, 61);
    for (int y = 27; y <= 33; ++y)
        for (int x = 27; x <= 33; ++x)
            dot.SetPixel(x, y, 255);
    dot.Blur(12.0, 3.0);
    // Five pixels beyond the square the wide horizontal blur still shows; the vertical not.
    EXPECT_GT(dot.At(33 + 5, 30), 20);
    EXPECT_LE(dot.At(30, 33 + 5), 1);
}

TEST(GaussianRecBlur, RadiiUpToOneUseTheSampledKernelInBothDirections)
{
    // Radius 0.5: weights 0, 21, 255, 21, 0 and a normaliser of 297, so an impulse of 255 gives
    // (148 + 255 x 255) / 297 = 219 and (148 + 21 x 255) / 297 = 18 beside it. Lines longer
    // than 4 / 3 of their flat stretches are summed run by run: the results are the same.
    for (const int width : {7, 21}) {
        Pixels row(width, 1);
        row.SetPixel(width / 2, 0, 255);
        row.Blur(0.5, 0.0);
        for (int x = 0; x < width; ++x) {
            const int distance = std::abs(x - width / 2);
            EXPECT_EQ(row.At(x, 0, 3), distance == 0 ? 219 : distance == 1 ? 18 : 0) << width << " at " << x;
        }
    }
    // A radius of 0 or below leaves its direction untouched; the other radius still blurs.
    struct Case {
        double horizontal, vertical;
        bool rowBlurred, columnBlurred;
    };
    const Case cases[] = {{0.5, 0.0, true, false}, {0.0, 0.5, false, true}, {-0.5, 0.5, false, true},
                          {0.5, -0.5, true, false}, {0.5, 20.0, true, true}};
    for (const Case& c : cases) {
        Pixels dot(7, 7);
        dot.SetPixel(3, 3, 255);
        dot.Blur(c.horizontal, c.vertical);
        EXPECT_EQ(dot.At(2, 3) > 0, c.rowBlurred) << c.horizontal << " " << c.vertical;
        EXPECT_EQ(dot.At(3, 2) > 0, c.columnBlurred) << c.horizontal << " " << c.vertical;
    }
}
