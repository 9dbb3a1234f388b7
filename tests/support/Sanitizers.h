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
#else
constexpr bool kAddressSpaceLimitWorks = true;
constexpr bool kHugeAllocationsThrow = true;
#endif

}  // namespace testsupport
