// Time of one MatchTemplate call on a 1920 x 1080 picture of a made-up desktop, for anchors cut
// from it (found) and for anchors that appear nowhere on it (not found), with the
// pictures in the 3-byte form and, once, in the 4-byte bottom-up form.
#include "bench/DesktopPicture.h"
#include "core/imaging/MatchTemplate.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace benchsupport;

// The 4-byte bottom-up form (B, G, R, x, bottom row first) that the capture window passes.
std::vector<std::uint8_t> BottomUp32(const Picture& picture)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(picture.width) * picture.height * 4, 255);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < 3; ++c)
                out[(static_cast<std::size_t>(picture.height - 1 - y) * picture.width + x) * 4 + 2 - c] =
                    picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3 + c];
    return out;
}

void Run(benchmark::State& state, const Picture& anchor, const MatchRect& expected, bool bottomUp32 = false)
{
    const Picture& screen = Desktop();
    const std::vector<std::uint8_t> screenPixels = bottomUp32 ? BottomUp32(screen) : screen.rgb;
    const std::vector<std::uint8_t> anchorPixels = bottomUp32 ? BottomUp32(anchor) : anchor.rgb;
    const auto match = [&] {
        return MatchTemplate(screenPixels.data(), screen.width, screen.height, anchorPixels.data(), anchor.width,
                             anchor.height, bottomUp32);
    };
    const MatchRect got = match();
    if (!(got == expected)) {
        state.SkipWithError(("wrong rectangle: " + std::to_string(got.left) + "," + std::to_string(got.top) + " "
                             + std::to_string(got.right) + "," + std::to_string(got.bottom))
                                .c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(match());
}

// Registered one by one so that each line of the report names the anchor's size.
const bool kRegistered = [] {
    for (const Anchor& a : kAnchors) {
        const std::string size = std::to_string(a.width) + "x" + std::to_string(a.height);
        benchmark::RegisterBenchmark(("Found/" + size).c_str(), [a](benchmark::State& state) {
            Run(state, Cut(Desktop(), a.left, a.top, a.width, a.height),
                MatchRect{a.left, a.top, a.left + a.width, a.top + a.height});
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("NotFound/" + size).c_str(), [a](benchmark::State& state) {
            Run(state, MakeForeign(a.width, a.height), MatchRect{});
        })->Unit(benchmark::kMillisecond);
    }
    // The capture window's form of the same search.
    const Anchor& a = kAnchors[1];
    benchmark::RegisterBenchmark("FoundBottomUp32/48x48", [a](benchmark::State& state) {
        Run(state, Cut(Desktop(), a.left, a.top, a.width, a.height),
            MatchRect{a.left, a.top, a.left + a.width, a.top + a.height}, true);
    })->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
