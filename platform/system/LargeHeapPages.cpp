#include "platform/system/LargeHeapPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <iterator>

namespace platform {

namespace {

constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr char kLargePages[] = "glibc.malloc.hugetlb=1";
// Set by the first start for the second: the setting there is the program's, not the user's.
constexpr char kRestarted[] = "PADWRIGHT_LARGE_HEAP_PAGES";

// Large pages only on request: "always [madvise] never".
bool KernelGivesLargePagesOnRequest()
{
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    const std::string text((std::istreambuf_iterator<char>(mode)), std::istreambuf_iterator<char>());
    return text.find("[madvise]") != std::string::npos;
}

}  // namespace

std::optional<std::string> TunablesWithLargePages(const char* tunables)
{
    if (tunables == nullptr || *tunables == '\0')
        return std::string(kLargePages);
    if (std::strstr(tunables, "glibc.malloc.hugetlb") != nullptr)
        return std::nullopt;
    return std::string(tunables) + ":" + kLargePages;
}

std::string TunablesWithoutLargePages(const std::string& tunables)
{
    const std::string added = std::string(":") + kLargePages;
    if (tunables == kLargePages)
        return {};
    if (tunables.size() > added.size() && tunables.compare(tunables.size() - added.size(), added.size(), added) == 0)
        return tunables.substr(0, tunables.size() - added.size());
    return tunables;
}

namespace {

// Takes the setting and the mark of the second start out of the environment again.
void ForgetLargePages()
{
    const char* tunables = std::getenv(kTunables);
    const std::string rest = TunablesWithoutLargePages(tunables ? tunables : "");
    if (rest.empty())
        ::unsetenv(kTunables);
    else
        ::setenv(kTunables, rest.c_str(), 1);
    ::unsetenv(kRestarted);
}

// The kernel backs only whole, aligned 2 MB stretches of an area with large pages, and the heap
// starts where the program's data ends: the allocator's first stretch of it is filled 4 KB at a
// time, a fault for each. It is asked for in one call instead, which costs a third as much; the
// program fills that stretch soon anyway.
void PopulateHeapStart()
{
    constexpr int kPopulateWrite = 23;  // MADV_POPULATE_WRITE, Linux 5.14; older kernels refuse it
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (!line.ends_with("[heap]"))
            continue;
        unsigned long start = 0;
        unsigned long end = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx", &start, &end) == 2)
            ::madvise(reinterpret_cast<void*>(start), end - start, kPopulateWrite);
        return;
    }
}

}  // namespace

void StartWithLargeHeapPages(char** argv)
{
    if (std::getenv(kRestarted) != nullptr) {
        ForgetLargePages();
        PopulateHeapStart();
        return;
    }
    const std::optional<std::string> tunables = TunablesWithLargePages(std::getenv(kTunables));
    if (!tunables || !KernelGivesLargePagesOnRequest())
        return;
    // Started by its path, not by /proc/self/exe: the process keeps its name ("exe" otherwise).
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    ::setenv(kTunables, tunables->c_str(), 1);
    ::setenv(kRestarted, "1", 1);
    ::execv(program.c_str(), argv);
    // No new start: this one goes on as it was.
    ForgetLargePages();
}

}  // namespace platform
