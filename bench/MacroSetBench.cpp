// Time to save and to load a large macro set (16 devices x 128 macros x 8 commands, one Script
// command with a compiled 40-line script per macro), in memory and through a file, and the heap
// memory the loaded set holds. The program loads its set once per start: the load from the file
// is also timed as the first load of a fresh process, beside the third load of that process.
#include "bench/FreshProcess.h"
#include "core/model/MacroSet.h"
#include "core/model/RecordFile.h"
#include "platform/files/Archive.h"
#include "platform/files/FileIo.h"
#include "tests/fakes/LargeMacroSet.h"
#include "tests/support/TestFolders.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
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

// The large set repeated: a set of that many times its devices, loaded from its bytes.
std::unique_ptr<CMacroSet> ScaledSet(int times)
{
    auto set = std::make_unique<CMacroSet>();
    for (int i = 0; i < times; ++i) {
        CMacroSet part;
        platform::Archive ar(Bytes(LargeSetBytes()), "large.kbset");
        part.Serialize(ar);
        for (auto& device : part.devices)
            set->devices.push_back(std::move(device));
    }
    return set;
}

// Saving grows linearly with the set: the large set once and sixteen times written to its file
// as the program writes "settings.ini" (stored block by block into the file as it goes), and,
// beside it, stored whole into memory first. Processor time of the whole process per save,
// page faults of fresh memory included; the wall time adds the disk's.
void BM_SaveScaledSet(benchmark::State& state)
{
    const auto set = ScaledSet(static_cast<int>(state.range(0)));
    const testsupport::TempFolder folder;
    double toFile = 0;
    double whole = 0;
    for (auto _ : state) {
        const double start = benchsupport::ProcessCpuMilliseconds();
        const bool written = platform::WriteFileAtomically(folder.Path() / "settings.ini", [&](const platform::FileByteSink& sink) {
            platform::Archive ar(sink);
            set->Serialize(ar);
            ar.Flush();
        });
        const double middle = benchsupport::ProcessCpuMilliseconds();
        benchmark::DoNotOptimize(Store(*set).size());
        whole += benchsupport::ProcessCpuMilliseconds() - middle;
        toFile += middle - start;
        if (!written)
            state.SkipWithError("cannot write the set file");
    }
    state.counters["to_file_cpu_ms"] = toFile / static_cast<double>(state.iterations());
    state.counters["in_memory_cpu_ms"] = whole / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.Path() / "settings.ini"));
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

// The set file read as the program reads it: through a window, into a set of its own.
bool LoadSetFile(const std::filesystem::path& path, CMacroSet& set)
{
    return ReadRecordFile(path.wstring(), testsupport::kTestFileBytes, [&set](platform::Archive& ar) { set.Serialize(ar); })
           == RecordFileRead::Loaded;
}

void BM_LoadLargeSetFromFile(benchmark::State& state)
{
    const testsupport::TempFolder folder;
    const auto path = folder.Path() / "settings.ini";
    platform::WriteFileAtomically(path, LargeSetBytes());
    for (auto _ : state) {
        CMacroSet set;
        if (!LoadSetFile(path, set)) {
            state.SkipWithError("cannot read the set file");
            break;
        }
        benchmark::DoNotOptimize(set.devices.data());
    }
    SetCounters(state);
}

// Where the parent leaves the set file for the fresh processes.
constexpr char kSetFileVariable[] = "PADWRIGHT_BENCH_SET_FILE";

// In a fresh process: the set file loaded three times, each from the file, as at start-up;
// processor time and page faults of the first and of the third. Fresh memory is dear here (a
// page fault costs microseconds in a virtual machine), and only a first load pays for it.
void BM_LoadSetFileInFreshProcess(benchmark::State& state)
{
    const std::filesystem::path path = std::getenv(kSetFileVariable);
    benchsupport::Figures figures;
    for (auto _ : state) {
        for (int round = 1; round <= 3; ++round) {
            const double start = benchsupport::ProcessCpuMilliseconds();
            const double faults = benchsupport::PageFaults();
            CMacroSet set;
            if (!LoadSetFile(path, set)) {
                state.SkipWithError("cannot read the set file");
                return;
            }
            if (round != 2) {
                const std::string which = round == 1 ? "first" : "third";
                figures[which + "_ms"] = benchsupport::ProcessCpuMilliseconds() - start;
                figures[which + "_faults"] = benchsupport::PageFaults() - faults;
            }
        }
    }
    benchsupport::ReportToParent(figures);
}
BENCHMARK_IN_FRESH_PROCESS(BM_LoadSetFileInFreshProcess);

// The first load of the set in a fresh process against the third load in the same process,
// over several processes: the median of each, and the median of the per-process ratios.
void BM_LoadLargeSetFirstInProcess(benchmark::State& state)
{
    const testsupport::TempFolder folder;
    const auto path = folder.Path() / "settings.ini";
    platform::WriteFileAtomically(path, LargeSetBytes());
    ::setenv(kSetFileVariable, path.c_str(), 1);
    std::vector<double> first;
    std::vector<double> third;
    std::vector<double> ratio;
    std::vector<double> faults;
    for (auto _ : state) {
        const benchsupport::Figures figures = benchsupport::RunInFreshProcess("BM_LoadSetFileInFreshProcess");
        if (!figures.count("first_ms") || !figures.count("third_ms")) {
            state.SkipWithError("the fresh process did not load the set");
            return;
        }
        first.push_back(figures.at("first_ms"));
        third.push_back(figures.at("third_ms"));
        faults.push_back(figures.at("first_faults"));
        ratio.push_back(first.back() / third.back());
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["first_cpu_ms"] = median(first);
    state.counters["third_cpu_ms"] = median(third);
    state.counters["first_per_third"] = median(ratio);
    state.counters["first_per_third_max"] = *std::max_element(ratio.begin(), ratio.end());
    state.counters["first_page_faults"] = median(faults);
}

// Heap bytes in use, as the allocator counts them (its own bookkeeping included).
double HeapBytesInUse() { return static_cast<double>(::mallinfo2().uordblks); }

// What the loaded set keeps on the heap: the heap in use with the set loaded, less the heap in
// use before its file bytes were read (they are released once the load is done).
void BM_LargeSetMemory(benchmark::State& state)
{
    LargeSetBytes();  // made and checked once, outside the count
    double setBytes = 0;
    double tokens = 0;
    for (auto _ : state) {
        const double before = HeapBytesInUse();
        auto set = std::make_unique<CMacroSet>();
        {
            platform::Archive ar(Bytes(LargeSetBytes()), "large.kbset");
            set->Serialize(ar);
        }
        setBytes = HeapBytesInUse() - before;
        tokens = 0;
        for (const auto& device : set->devices)
            for (const auto& macro : device->macros)
                for (const auto& command : macro->commands)
                    tokens += static_cast<double>(command->scriptTokens.Tokenizer().m_Tokens.size());
    }
    state.counters["set_MB"] = setBytes / (1024.0 * 1024.0);
    state.counters["tokens"] = tokens;
}

}  // namespace

BENCHMARK(BM_LargeSetMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLargeSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargeSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLargeSetToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargeSetFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveScaledSet)->Arg(1)->Arg(16)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargeSetFirstInProcess)->Iterations(5)->Unit(benchmark::kMillisecond);
