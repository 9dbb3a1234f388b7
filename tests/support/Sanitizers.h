// What a test cannot see in a build checked by the sanitizers (PADWRIGHT_SANITIZE), so that it
// leaves out just those cases there.
#pragma once

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers reserve far more address space than any limit leaves.
constexpr bool kAddressSpaceLimitWorks = false;
// Their allocator ends the process at a request larger than it supports, where the plain one
// throws std::bad_alloc.
constexpr bool kHugeAllocationsThrow = false;
// Their programs run several times slower, the toolkit's included: a bound on a wait, which a
// passing test never reaches, is as many times wider (as the run time the suite gives them).
constexpr int kTimeBoundScale = 8;
// Their allocator keeps what a program allocates out of the C library's heap.
constexpr bool kAllocatesOnTheHeap = false;
#else
constexpr bool kAddressSpaceLimitWorks = true;
constexpr bool kHugeAllocationsThrow = true;
constexpr int kTimeBoundScale = 1;
constexpr bool kAllocatesOnTheHeap = true;
#endif

// The bound on a wait of the given milliseconds in this build.
constexpr int TimeBound(int milliseconds) { return milliseconds * kTimeBoundScale; }

}  // namespace testsupport
