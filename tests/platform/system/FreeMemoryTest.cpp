// The allocator's free memory handed back to the system: millions of small blocks freed below one
// still in use, which keeps the heap from shrinking on its own, leave the process as large as
// they made it until GiveBackFreeMemory; the same again after it, where the free blocks whose
// pages went back before are taken and let go of anew.
#include "platform/system/FreeMemory.h"

#include "tests/support/LimitedChild.h"
#include "tests/support/Sanitizers.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <memory>
#include <vector>

namespace {

constexpr std::size_t kBlocks = 3'000'000;
constexpr std::size_t kBlockSize = 64;
// The blocks take about 256 MB with the allocator's own words; less than this may stay.
constexpr std::uint64_t kLeftOver = std::uint64_t{48} << 20;

TEST(FreeMemory, GivesBackTheFreeBlocksBelowOneInUse)
{
    if (!testsupport::kAllocatesOnTheHeap)
        GTEST_SKIP() << "the sanitizers' allocator keeps its memory apart from the C library's heap";
    malloc_trim(0);
    const std::uint64_t base = testsupport::ResidentBytes();
    std::vector<std::unique_ptr<char[]>> pinned;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
        for (auto& block : blocks) {
            block = std::make_unique<char[]>(kBlockSize);
            block[0] = 1;
        }
        pinned.push_back(std::make_unique<char[]>(kBlockSize));
        blocks.clear();
        blocks.shrink_to_fit();
        ASSERT_GT(testsupport::ResidentBytes(), base + 4 * kLeftOver) << "the freed blocks went back by themselves";

        platform::GiveBackFreeMemory();
        const std::uint64_t after = testsupport::ResidentBytes();
        EXPECT_LE(after, base + kLeftOver) << "the process still holds " << ((after - base) >> 20) << " MB more";
    }
}

}  // namespace
