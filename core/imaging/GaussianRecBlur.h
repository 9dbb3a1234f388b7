// Gaussian blur of a buffer of 4-byte pixels, in place, first along every column and then along
// every row; the four bytes of a pixel are four independent channels. Radii above 1 use Deriche's
// fourth-order recursive filter, whose cost per pixel does not depend on the radius; a radius of
// 1 or less in either direction makes both directions use a direct convolution with a sampled
// kernel. A radius r means the Gaussian that has fallen to 1/255 of its peak at |r| + 1 pixels.
// Plain pixel code with no state between calls; it needs no display.
#pragma once

#include <cstdint>
#include <vector>

class CGaussianRecBlur {
public:
    // pixels: width x height pixels of 4 bytes, rows one after another without padding.
    static void Blur(std::uint8_t* pixels, int width, int height, double horizontalRadius, double verticalRadius);

private:
    static double Sigma(double radius);

    // The recursive filter for one standard deviation: causal numerator n, anti-causal numerator
    // m, the shared denominator d, and the border factors for a line continued by its edge pixel.
    struct Coefficients {
        double n[5];
        double m[5];
        double d[5];
        double bp[5];
        double bm[5];
    };

    // The direct path's kernel: weights from -L to L and their running sums.
    struct Kernel {
        int L = 0;
        std::vector<int> weights;  // w(j) at index j + L
        std::vector<int> sums;     // S(k) for k = 0 to 2L: the weights from -L up to k - L - 1
        int total = 0;             // S(2L)
    };

    // One line of pixels at a time: the line's input and output bytes and the two sums.
    struct LineBuffers {
        explicit LineBuffers(std::size_t pixels);
        std::vector<double> causal;
        std::vector<double> antiCausal;
        std::vector<std::uint8_t> input;
        std::vector<std::uint8_t> output;
    };

    static Coefficients ComputeCoefficients(double sigma);
    static void RecursivePass(std::uint8_t* pixels, int width, int height, bool columns, const Coefficients& c,
                              LineBuffers& line);
    static void FilterLine(const Coefficients& c, std::size_t count, LineBuffers& line);
    static void StoreLine(std::size_t count, LineBuffers& line);

    static void BlurDirect(std::uint8_t* pixels, int width, int height, double horizontalRadius,
                           double verticalRadius);
    static Kernel MakeKernel(double sigma);
    static void DirectPass(std::uint8_t* pixels, int width, int height, bool columns, const Kernel& kernel);
    static void ConvolveLine(const Kernel& kernel, const std::uint8_t* line, std::size_t count, std::size_t stride,
                             std::uint8_t* out);

    static void ReadLine(const std::uint8_t* pixels, int width, bool column, int index, std::size_t count,
                         std::uint8_t* line);
    static void WriteLine(std::uint8_t* pixels, int width, bool column, int index, std::size_t count,
                          const std::uint8_t* line);
};
