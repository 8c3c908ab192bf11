/*
 * Blocks below the kMappedBlock threshold come from malloc, larger ones from an anonymous mapping
 * cut to whole huge pages. Nothing in a block records its origin, so freeing repeats the size test
 * and the rounding done at allocation.
 */
#include "core/bulkmemory.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
// Under the address sanitizer every block stays on the checked heap.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kMappedBlock = SIZE_MAX;
#else
constexpr size_t kMappedBlock = kHugePage;
#endif

// Rounds up to a multiple of 2 MB: 2097153 bytes become 4194304, while 2097152 stay as they are.
size_t MappedLength(size_t Bytes) { return (Bytes + kHugePage - 1) & ~(kHugePage - 1); }
}  // namespace

void* AllocateBulkMemory(size_t Bytes) {
    if (Bytes < kMappedBlock) {
        if (void* p = std::malloc(Bytes ? Bytes : 1)) return p;
        throw std::bad_alloc();
    }
    // Mapped with room to start on a huge page boundary; the slack is returned.
    const size_t length = MappedLength(Bytes);
    void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<char*>(raw);
    auto* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1));
    // The tests skip empty trims, since munmap rejects a length of zero.
    if (aligned > start) munmap(start, size_t(aligned - start));
    if (char* end = aligned + length; end < start + length + kHugePage) munmap(end, size_t(start + length + kHugePage - end));
#ifdef MADV_HUGEPAGE
    // Only a hint: if it fails, the block works with ordinary pages.
    madvise(aligned, length, MADV_HUGEPAGE);
#endif
    return aligned;
}

void FreeBulkMemory(void* P, size_t Bytes) noexcept {
    if (!P) return;
    if (Bytes < kMappedBlock)
        std::free(P);
    else
        munmap(P, MappedLength(Bytes));
}
