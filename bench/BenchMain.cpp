// The main() of every benchmark program: the heap set up as the program starts with it (large
// pages where the kernel gives them on request), so that what a benchmark times in its own
// process costs what it costs in the program; then Google Benchmark's own main.
#include "platform/system/LargeHeapPages.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    platform::StartWithLargeHeapPages(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
