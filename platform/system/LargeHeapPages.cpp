#include "platform/system/LargeHeapPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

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

// The size of the kernel's large pages; 0 when it does not say.
std::size_t LargePageBytes()
{
    std::ifstream size("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
    std::size_t bytes = 0;
    size >> bytes;
    return bytes;
}

std::uintptr_t HeapEnd() { return reinterpret_cast<std::uintptr_t>(::sbrk(0)); }

// With large pages the allocator grows its heap in steps that end on a large-page boundary, and
// asks for large pages for every step of one large page or more. Its first step ends anywhere,
// though, as the heap starts where the program's data ends: the step that takes it on to the
// next boundary is shorter than a large page and is filled 4 KB at a time, a fault for each (up
// to 512 of them, in the program's first large load). The heap is taken to that boundary now,
// by allocations that no longer fit in what the allocator holds, and given back: the allocator
// gives back whole large pages, which leaves its end on the boundary below, and from there on
// every step is one of large pages.
void EndHeapOnLargePageBoundary()
{
    const std::size_t largePage = LargePageBytes();
    const std::uintptr_t end = HeapEnd();
    if (largePage == 0 || end % largePage == 0)
        return;
    // Below the size from which the allocator maps blocks of their own instead (128 KB at least).
    constexpr std::size_t kBlockBytes = 64 << 10;
    const std::size_t mostBlocks = largePage / kBlockBytes + 2;
    std::vector<void*> blocks;
    blocks.reserve(mostBlocks);
    while (HeapEnd() == end && blocks.size() < mostBlocks)
        blocks.push_back(std::malloc(kBlockBytes));
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        std::free(*block);
}

// The part of the heap that no large page backs is filled 4 KB at a time, a fault for each: it is
// asked for in one call instead, which costs a third as much; the program fills it soon anyway.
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
        EndHeapOnLargePageBoundary();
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
