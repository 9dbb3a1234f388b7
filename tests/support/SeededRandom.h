// A small generator of repeatable numbers (a linear congruential one): a seed gives the same
// sequence on every machine and in every build, so generated input can be made again from it.
#pragma once

#include <cstdint>

namespace testsupport {

struct SeededRandom {
    std::uint32_t state;
    std::uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // A number in [0, n).
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

}  // namespace testsupport
