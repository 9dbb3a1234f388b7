// Time to save and to load a large macro set (16 devices x 128 macros x 8 commands, one Script
// command with a compiled 40-line script per macro), in memory and through a file.
#include "core/MacroSet.h"
#include "platform/Archive.h"
#include "platform/FileIo.h"
#include "tests/fakes/LargeMacroSet.h"
#include "tests/support/TestFolders.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Store(CMacroSet& set)
{
    platform::Archive ar;
    set.Serialize(ar);
    return ar.Bytes();
}

// The bytes of the large set, checked once: they load back into 16 x 128 macros and store to
// the same bytes again.
const Bytes& LargeSetBytes()
{
    static const Bytes bytes = [] {
        Bytes stored = Store(*fakes::MakeLargeMacroSet());
        CMacroSet loaded;
        platform::Archive ar(stored, "large.kbset");
        loaded.Serialize(ar);
        if (loaded.devices.size() != fakes::kLargeSetDevices ||
            loaded.devices.back()->macros.size() != fakes::kLargeSetMacrosPerDevice || Store(loaded) != stored) {
            std::fprintf(stderr, "the large set does not survive a save and a load\n");
            std::abort();
        }
        return stored;
    }();
    return bytes;
}

void SetCounters(benchmark::State& state)
{
    state.counters["bytes"] = static_cast<double>(LargeSetBytes().size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LargeSetBytes().size()));
}

void BM_SaveLargeSet(benchmark::State& state)
{
    const auto set = fakes::MakeLargeMacroSet();
    for (auto _ : state)
        benchmark::DoNotOptimize(Store(*set));
    SetCounters(state);
}

void BM_LoadLargeSet(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();  // a file read hands its bytes over without a copy
        Bytes bytes = LargeSetBytes();
        state.ResumeTiming();
        CMacroSet set;
        platform::Archive ar(std::move(bytes), "large.kbset");
        set.Serialize(ar);
        benchmark::DoNotOptimize(set.devices.data());
    }
    SetCounters(state);
}

// What the user waits for: the set written to its file (temporary file, flush, rename).
void BM_SaveLargeSetToFile(benchmark::State& state)
{
    const auto set = fakes::MakeLargeMacroSet();
    const testsupport::TempFolder folder;
    for (auto _ : state) {
        if (!platform::WriteFileAtomically(folder.Path() / "settings.ini", Store(*set)))
            state.SkipWithError("cannot write the set file");
    }
    SetCounters(state);
}

void BM_LoadLargeSetFromFile(benchmark::State& state)
{
    const testsupport::TempFolder folder;
    const auto path = folder.Path() / "settings.ini";
    platform::WriteFileAtomically(path, LargeSetBytes());
    for (auto _ : state) {
        auto bytes = platform::ReadWholeFile(path);
        if (!bytes) {
            state.SkipWithError("cannot read the set file");
            break;
        }
        CMacroSet set;
        platform::Archive ar(std::move(*bytes), path.string());
        set.Serialize(ar);
        benchmark::DoNotOptimize(set.devices.data());
    }
    SetCounters(state);
}

}  // namespace

BENCHMARK(BM_SaveLargeSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargeSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLargeSetToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargeSetFromFile)->Unit(benchmark::kMillisecond);
