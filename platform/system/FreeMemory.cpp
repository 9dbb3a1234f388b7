#include "platform/system/FreeMemory.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>

namespace {

// Less free memory than this stays with the allocator: the program's next requests would only
// take it back a page at a time.
constexpr std::uint64_t kWorthGivingBack = std::uint64_t{16} << 20;

std::mutex g_GivingBack;
// What the process held beyond the allocator's blocks in use right after it last gave memory
// back, or the least seen since: its code, stacks and other mappings, and the pages of free
// blocks that could not go back. Guarded by g_GivingBack.
std::uint64_t g_nHeldBesideBlocks = 0;

// The memory the process holds in pages of its own.
std::optional<std::uint64_t> ResidentBytes()
{
    const int file = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    char text[128];
    const ssize_t length = ::read(file, text, sizeof text - 1);
    ::close(file);
    if (length <= 0)
        return std::nullopt;
    text[length] = '\0';
    unsigned long long pages = 0;
    unsigned long long resident = 0;
    if (std::sscanf(text, "%llu %llu", &pages, &resident) != 2)
        return std::nullopt;
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// What the process holds beyond the allocator's blocks in use; nothing when that cannot be told.
std::optional<std::uint64_t> HeldBesideBlocks(const struct mallinfo2& allocator)
{
    const std::optional<std::uint64_t> resident = ResidentBytes();
    if (!resident)
        return std::nullopt;
    const std::uint64_t inUse = allocator.uordblks + allocator.hblkhd;
    return *resident > inUse ? *resident - inUse : 0;
}

}  // namespace

namespace platform {

void GiveBackFreeMemory()
{
    const std::unique_lock<std::mutex> lock(g_GivingBack, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    const struct mallinfo2 allocator = ::mallinfo2();
    if (allocator.fordblks < kWorthGivingBack)
        return;
    // Free blocks keep counting as free after their pages went back to the system: whether they
    // hold pages now shows in what the process holds beyond its blocks in use.
    const std::optional<std::uint64_t> beside = HeldBesideBlocks(allocator);
    if (beside && *beside < g_nHeldBesideBlocks + kWorthGivingBack) {
        g_nHeldBesideBlocks = std::min(g_nHeldBesideBlocks, *beside);
        return;
    }
    ::malloc_trim(0);
    g_nHeldBesideBlocks = HeldBesideBlocks(::mallinfo2()).value_or(0);
}

}  // namespace platform
