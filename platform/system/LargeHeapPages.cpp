#include "platform/system/LargeHeapPages.h"

#include <unistd.h>

#include <cinttypes>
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

// Where the heap starts; 0 when the process has none.
std::uintptr_t HeapStart()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t start = 0;
        if (line.ends_with("[heap]") && std::sscanf(line.c_str(), "%" SCNxPTR, &start) == 1)
            return start;
    }
    return 0;
}

std::uintptr_t HeapEnd() { return reinterpret_cast<std::uintptr_t>(::sbrk(0)); }

// The blocks that hold the room in the heap's small pages, for as long as the process runs (and
// where a leak checker finds them).
const std::vector<void*>* g_smallPageBlocks = nullptr;

struct HeapBlocks {
    std::vector<void*> blocks;
    bool grown = false;  // the last block made the heap grow
};

// Blocks taken out of the heap until one no longer fits in what the allocator holds and the
// heap grows for it, or until as many were taken as a large page holds and two more. A block
// is smaller than what the allocator maps on its own (128 KB at least), and only the page of
// its head is touched.
HeapBlocks TakeBlocksUntilHeapGrows(std::size_t largePage)
{
    constexpr std::size_t kBlockBytes = 64 << 10;
    const std::size_t mostBlocks = largePage / kBlockBytes + 2;
    HeapBlocks taken;
    taken.blocks.reserve(mostBlocks);
    const std::uintptr_t end = HeapEnd();
    while (!taken.grown && taken.blocks.size() < mostBlocks) {
        taken.blocks.push_back(std::malloc(kBlockBytes));
        taken.grown = HeapEnd() != end;
    }
    return taken;
}

void GiveBack(const std::vector<void*>& blocks)
{
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        std::free(*block);
}

// The kernel backs an area with large pages only in whole, aligned stretches of one large page,
// and the heap starts where the program's data ends, anywhere. With large pages the allocator
// grows its heap in steps that end on a boundary and asks for large pages for every step of one
// large page or more; but its first step ends anywhere as well, the next one only goes on to the
// following boundary, and up to there the heap has small pages. Each costs a fault when first
// touched: some 15 us in a virtual machine, and still some 6 us when the kernel was asked for it
// beforehand, as the first touch then costs on its own. A large page costs about what 15 small
// ones do, for 512 times the room. A large load at start-up (the macro set) met up to 2 MB of
// small pages. So the heap is grown to that boundary and given back, and the allocator, which
// gives back whole large pages, then ends it on a boundary: from there on it grows by large
// pages only. The room left in its small pages is then taken out of it for good, by blocks of
// which only the heads are touched, and it grows by its first large page.
void PutHeapOnLargePages()
{
    const std::size_t largePage = LargePageBytes();
    const std::uintptr_t start = HeapStart();
    if (largePage == 0 || start == 0 || start % largePage == 0)
        return;
    // Beyond a large page past the first boundary, the heap grew by large pages already.
    if (HeapEnd() > (start / largePage + 2) * largePage)
        return;
    if (HeapEnd() % largePage != 0)
        GiveBack(TakeBlocksUntilHeapGrows(largePage).blocks);
    HeapBlocks smallPages = TakeBlocksUntilHeapGrows(largePage);
    if (!smallPages.grown) {
        GiveBack(smallPages.blocks);  // the heap does not grow for blocks: nothing to keep them for
        return;
    }
    std::free(smallPages.blocks.back());
    smallPages.blocks.pop_back();
    g_smallPageBlocks = new std::vector<void*>(std::move(smallPages.blocks));
}

}  // namespace

void StartWithLargeHeapPages(char** argv)
{
    if (std::getenv(kRestarted) != nullptr) {
        ForgetLargePages();
        PutHeapOnLargePages();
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
