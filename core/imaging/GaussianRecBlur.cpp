#include "core/imaging/GaussianRecBlur.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kChannels = 4;
constexpr double kTwoPi = 6.28318530717958;

// Deriche's constants for the fourth-order approximation of the Gaussian.
constexpr double kA0 = 1.6803;
constexpr double kA1 = 3.735;
constexpr double kB0 = 1.783;
constexpr double kB1 = 1.723;
constexpr double kC0 = -0.6803;
constexpr double kC1 = -0.2598;
constexpr double kW0 = 0.6318;
constexpr double kW1 = 1.997;

}  // namespace

double CGaussianRecBlur::Sigma(double radius)
{
    const double reach = std::fabs(radius) + 1;
    return std::sqrt(-(reach * reach) / (2 * std::log(1.0 / 255)));
}

CGaussianRecBlur::LineBuffers::LineBuffers(std::size_t pixels)
    : causal(pixels * kChannels), antiCausal(pixels * kChannels), input(pixels * kChannels),
      output(pixels * kChannels)
{
}

void CGaussianRecBlur::Blur(std::uint8_t* pixels, int width, int height, double horizontalRadius,
                            double verticalRadius)
{
    if (pixels == nullptr || width < 1 || height < 1)
        return;
    if (horizontalRadius <= 1.0 || verticalRadius <= 1.0) {
        BlurDirect(pixels, width, height, horizontalRadius, verticalRadius);
        return;
    }
    LineBuffers line(static_cast<std::size_t>(std::max(width, height)));
    Coefficients coefficients = ComputeCoefficients(Sigma(verticalRadius));
    RecursivePass(pixels, width, height, true, coefficients, line);
    if (std::fabs(horizontalRadius) + 1 != std::fabs(verticalRadius) + 1)
        coefficients = ComputeCoefficients(Sigma(horizontalRadius));
    RecursivePass(pixels, width, height, false, coefficients, line);
}

CGaussianRecBlur::Coefficients CGaussianRecBlur::ComputeCoefficients(double s)
{
    const double div = std::sqrt(kTwoPi) * s;
    const double A0 = kA0 / div;
    const double A1 = kA1 / div;
    const double C0 = kC0 / div;
    const double C1 = kC1 / div;
    const double e0 = std::exp(-kB0 / s);
    const double e1 = std::exp(-kB1 / s);
    const double cos0 = std::cos(kW0 / s);
    const double sin0 = std::sin(kW0 / s);
    const double cos1 = std::cos(kW1 / s);
    const double sin1 = std::sin(kW1 / s);

    Coefficients c{};
    c.n[0] = A0 + C0;
    c.n[1] = e1 * (C1 * sin1 - (C0 + 2 * A0) * cos1) + e0 * (A1 * sin0 - (A0 + 2 * C0) * cos0);
    c.n[2] = 2 * e0 * e1 * ((A0 + C0) * cos1 * cos0 - A1 * cos1 * sin0 - C1 * cos0 * sin1) + C0 * e0 * e0
             + A0 * e1 * e1;
    c.n[3] = e1 * e0 * e0 * (C1 * sin1 - C0 * cos1) + e0 * e1 * e1 * (A1 * sin0 - A0 * cos0);
    c.n[4] = 0;

    c.d[0] = 0;
    c.d[1] = -2 * e1 * cos1 - 2 * e0 * cos0;
    c.d[2] = 4 * cos1 * cos0 * e0 * e1 + e1 * e1 + e0 * e0;
    c.d[3] = -2 * cos0 * e0 * e1 * e1 - 2 * cos1 * e1 * e0 * e0;
    c.d[4] = e0 * e0 * e1 * e1;

    c.m[0] = 0;
    for (int i = 1; i <= 4; ++i)
        c.m[i] = c.n[i] - c.d[i] * c.n[0];

    double D = 1;
    double sumN = 0;
    double sumM = 0;
    for (int i = 0; i <= 4; ++i) {
        D += c.d[i];
        sumN += c.n[i];
        sumM += c.m[i];
    }
    const double P = sumN / D;
    const double M = sumM / D;
    for (int i = 0; i <= 4; ++i) {
        c.bp[i] = c.d[i] * P;
        c.bm[i] = c.d[i] * M;
    }
    return c;
}

void CGaussianRecBlur::RecursivePass(std::uint8_t* pixels, int width, int height, bool columns,
                                     const Coefficients& c, LineBuffers& line)
{
    const int lines = columns ? width : height;
    const std::size_t count = static_cast<std::size_t>(columns ? height : width);
    for (int index = 0; index < lines; ++index) {
        std::fill(line.causal.begin(), line.causal.end(), 0.0);
        std::fill(line.antiCausal.begin(), line.antiCausal.end(), 0.0);
        ReadLine(pixels, width, columns, index, count, line.input.data());
        FilterLine(c, count, line);
        StoreLine(count, line);
        WriteLine(pixels, width, columns, index, count, line.output.data());
    }
}

// Both directions of the filter along one line, each channel on its own. The pixels before the
// line's start and after its end are taken as copies of the edge pixel with the filter already
// settled on them.
void CGaussianRecBlur::FilterLine(const Coefficients& c, std::size_t count, LineBuffers& line)
{
    const std::uint8_t* x = line.input.data();
    double* forward = line.causal.data();
    double* backward = line.antiCausal.data();
    for (int channel = 0; channel < kChannels; ++channel) {
        const double first = x[channel];
        const double last = x[(count - 1) * kChannels + channel];
        for (std::size_t t = 0; t < count; ++t) {
            const std::size_t reach = std::min<std::size_t>(t, 4);

            const std::size_t k = t;
            double sum = 0;
            for (std::size_t i = 0; i <= reach; ++i) {
                const std::size_t at = (k - i) * kChannels + channel;
                sum += c.n[i] * x[at] - c.d[i] * forward[at];
            }
            for (std::size_t j = reach + 1; j <= 4; ++j)
                sum += (c.n[j] - c.bp[j]) * first;
            forward[k * kChannels + channel] = sum;

            const std::size_t b = count - 1 - t;
            sum = 0;
            for (std::size_t i = 0; i <= reach; ++i) {
                const std::size_t at = (b + i) * kChannels + channel;
                sum += c.m[i] * x[at] - c.d[i] * backward[at];
            }
            for (std::size_t j = reach + 1; j <= 4; ++j)
                sum += (c.m[j] - c.bm[j]) * last;
            backward[b * kChannels + channel] = sum;
        }
    }
}

void CGaussianRecBlur::StoreLine(std::size_t count, LineBuffers& line)
{
    for (std::size_t i = 0; i < count * kChannels; ++i) {
        const double value = std::clamp(line.causal[i] + line.antiCausal[i], 0.0, 255.0);
        line.output[i] = static_cast<std::uint8_t>(value);
    }
}

void CGaussianRecBlur::BlurDirect(std::uint8_t* pixels, int width, int height, double horizontalRadius,
                                  double verticalRadius)
{
    Kernel kernel;
    bool made = false;
    if (verticalRadius > 0) {
        kernel = MakeKernel(Sigma(verticalRadius));
        made = true;
        DirectPass(pixels, width, height, true, kernel);
    }
    if (horizontalRadius > 0) {
        if (!made || std::fabs(horizontalRadius) + 1 != std::fabs(verticalRadius) + 1)
            kernel = MakeKernel(Sigma(horizontalRadius));
        DirectPass(pixels, width, height, false, kernel);
    }
}

CGaussianRecBlur::Kernel CGaussianRecBlur::MakeKernel(double s)
{
    const double q = 2 * s * s;
    const double l = std::sqrt(-q * std::log(1.0 / 255));
    int n = 2 * static_cast<int>(std::ceil(l));
    if (n % 2 == 0)
        ++n;
    Kernel kernel;
    kernel.L = n / 2;
    const int L = kernel.L;
    kernel.weights.assign(static_cast<std::size_t>(2 * L + 1), 0);
    kernel.weights[L] = 255;
    for (int i = 1; i <= L; ++i)
        kernel.weights[L + i] = kernel.weights[L - i] = static_cast<int>(255 * std::exp(-(i * i) / q));
    kernel.sums.assign(static_cast<std::size_t>(2 * L + 1), 0);
    for (int k = 1; k <= 2 * L; ++k)
        kernel.sums[k] = kernel.sums[k - 1] + kernel.weights[k - 1];
    kernel.total = kernel.sums[2 * L];
    return kernel;
}

void CGaussianRecBlur::DirectPass(std::uint8_t* pixels, int width, int height, bool columns, const Kernel& kernel)
{
    const int lines = columns ? width : height;
    const std::size_t count = static_cast<std::size_t>(columns ? height : width);
    std::vector<std::uint8_t> input(count * kChannels);
    std::vector<std::uint8_t> output(count * kChannels);
    for (int index = 0; index < lines; ++index) {
        ReadLine(pixels, width, columns, index, count, input.data());
        for (int channel = 0; channel < kChannels; ++channel)
            ConvolveLine(kernel, input.data() + channel, count, kChannels, output.data() + channel);
        WriteLine(pixels, width, columns, index, count, output.data());
    }
}

// One channel of one line: line[k * stride] for k = 0 to count - 1, written to out likewise.
// The line is extended by L copies of its first value in front and L of its last behind. A line
// that is mostly flat is summed run by run with the running sums of the weights, which cover the
// weights from -L to L - 1; otherwise pixel by pixel over the weights from -L to L. The two agree
// whenever w(L) is 0.
void CGaussianRecBlur::ConvolveLine(const Kernel& kernel, const std::uint8_t* line, std::size_t count,
                                    std::size_t stride, std::uint8_t* out)
{
    const std::size_t L = static_cast<std::size_t>(kernel.L);
    std::vector<int> extended(count + 2 * L);
    for (std::size_t p = 0; p < extended.size(); ++p) {
        const std::size_t k = std::min(p < L ? 0 : p - L, count - 1);
        extended[p] = line[k * stride];
    }
    std::size_t equal = 1;
    for (std::size_t k = 0; k + 1 < count; ++k)
        equal += line[k * stride] == line[(k + 1) * stride] ? 1 : 0;
    const int T = kernel.total;

    if (equal > (3 * count) / 4) {
        // runs[p]: how many equal values follow from p to the end of its run, p included.
        std::vector<std::size_t> runs(extended.size());
        for (std::size_t p = extended.size(); p-- > 0;)
            runs[p] = (p + 1 < extended.size() && extended[p + 1] == extended[p]) ? runs[p + 1] + 1 : 1;
        for (std::size_t k = 0; k < count; ++k) {
            long long sum = 0;
            for (std::size_t m = 0; m < 2 * L;) {
                const std::size_t step = std::min(runs[k + m], 2 * L - m);
                sum += static_cast<long long>(extended[k + m]) * (kernel.sums[m + step] - kernel.sums[m]);
                m += step;
            }
            out[k * stride] = static_cast<std::uint8_t>(std::min<long long>(255, (T / 2 + sum) / T));
        }
        return;
    }
    for (std::size_t k = 0; k < count; ++k) {
        long long sum = 0;
        for (std::size_t j = 0; j <= 2 * L; ++j)
            sum += static_cast<long long>(kernel.weights[j]) * extended[k + j];
        out[k * stride] = static_cast<std::uint8_t>(std::min<long long>(255, (T / 2 + sum) / T));
    }
}

void CGaussianRecBlur::ReadLine(const std::uint8_t* pixels, int width, bool column, int index, std::size_t count,
                                std::uint8_t* line)
{
    if (!column) {
        std::memcpy(line, pixels + static_cast<std::size_t>(index) * width * kChannels, count * kChannels);
        return;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * kChannels;
    const std::uint8_t* from = pixels + static_cast<std::size_t>(index) * kChannels;
    for (std::size_t k = 0; k < count; ++k, from += stride)
        std::memcpy(line + k * kChannels, from, kChannels);
}

void CGaussianRecBlur::WriteLine(std::uint8_t* pixels, int width, bool column, int index, std::size_t count,
                                 const std::uint8_t* line)
{
    if (!column) {
        std::memcpy(pixels + static_cast<std::size_t>(index) * width * kChannels, line, count * kChannels);
        return;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * kChannels;
    std::uint8_t* to = pixels + static_cast<std::size_t>(index) * kChannels;
    for (std::size_t k = 0; k < count; ++k, to += stride)
        std::memcpy(to, line + k * kChannels, kChannels);
}
