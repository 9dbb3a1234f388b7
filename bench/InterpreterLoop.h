// The interpreter loop the benchmarks time: 1,000,000 passes with integer and float arithmetic,
// an if and an array element assignment. bench/compare/loop.yab is the same loop for yabasic.
#pragma once

constexpr int kLoopPasses = 1000000;

inline constexpr char kLoopScript[] =
    "x = 0\n"
    "f = 0.0\n"
    "SETTIMEOUT_MS = -1\n"
    "for i = 1 to 1000000\n"
    "  x = x + i * 2\n"
    "  f = f + 0.5\n"
    "  if i % 2 == 0 then\n"
    "    a[i % 10] = x\n"
    "  endif\n"
    "next i\n";
