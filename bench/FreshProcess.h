// A first run as a user pays it: work that a user does once per start (loading the macro set,
// say) is measured in a fresh process of the benchmark program, where the allocator, the caches
// and the pages are as cold as in the program's own first run. The parent starts the program
// again with one benchmark selected; that benchmark, registered only in such a child, does the
// work and reports named figures back, which the parent shows beside its repeated figure.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

extern char** environ;

namespace benchsupport {

using Figures = std::map<std::string, double>;

// Set in a child: the file its figures go to.
constexpr char kChildReportVariable[] = "PADWRIGHT_BENCH_CHILD_REPORT";

inline bool IsFreshProcessChild() { return std::getenv(kChildReportVariable) != nullptr; }

// The processor time of the whole process (every thread, user and system): the machine is
// shared, so wall time would count the time spent waiting for a processor.
inline double ProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Page faults of the process so far (those served without reading a disk).
inline double PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

// In a child: hands the figures to the parent.
inline void ReportToParent(const Figures& figures)
{
    std::ofstream out(std::getenv(kChildReportVariable));
    for (const auto& [name, value] : figures)
        out << name << ' ' << value << '\n';
}

// In the parent: runs the child benchmark of that name in a fresh process of this program and
// returns what it reported; empty when the child failed.
inline Figures RunInFreshProcess(const std::string& benchmarkName)
{
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() / ("padwright-bench-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(report);
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--benchmark_filter=^" + benchmarkName + "(/.*)?$";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    ::setenv(kChildReportVariable, report.c_str(), 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const bool started = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::unsetenv(kChildReportVariable);
    int status = 0;
    if (!started || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    Figures figures;
    std::ifstream in(report);
    std::string name;
    double value = 0;
    while (in >> name >> value)
        figures[name] = value;
    std::filesystem::remove(report);
    return figures;
}

// Shows the child's figures as counters of the parent's benchmark, each name prefixed.
inline bool AddFreshProcessCounters(benchmark::State& state, const std::string& benchmarkName,
                                    const std::string& prefix)
{
    const Figures figures = RunInFreshProcess(benchmarkName);
    for (const auto& [name, value] : figures)
        state.counters[prefix + name] = value;
    return !figures.empty();
}

}  // namespace benchsupport

// Registers a benchmark that runs once, and only in a child started by RunInFreshProcess.
#define BENCHMARK_IN_FRESH_PROCESS(function)                                                          \
    [[maybe_unused]] static ::benchmark::internal::Benchmark* const function##_fresh_registration = \
        ::benchsupport::IsFreshProcessChild() ? ::benchmark::RegisterBenchmark(#function, function)->Iterations(1) \
                                              : nullptr
