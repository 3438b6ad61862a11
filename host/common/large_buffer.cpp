#include "common/large_buffer.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace bevelhost {

namespace {

#if defined(__linux__)
constexpr size_t kHugePage = size_t{2} << 20;
// Buffers from this size on take whole huge pages: a tile of a 2000-pixel
// row at 4 x 4 samples is 2 048 000 bytes, just under one.
constexpr size_t kLarge = size_t{1} << 20;

size_t mappedBytes(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// Mapped one huge page longer, then trimmed to a huge page's alignment.
void* mapHugePages(size_t bytes) {
    const size_t size = mappedBytes(bytes);
    void* mapped =
        mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(mapped, aligned - start);
    const uintptr_t end = start + size + kHugePage;
    if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
    auto* memory = reinterpret_cast<void*>(aligned);
    madvise(memory, size, MADV_HUGEPAGE);  // a hint: without it, small pages
    return memory;
}
#endif

}  // namespace

void* allocateLarge(size_t bytes) {
#if defined(__linux__)
    if (bytes >= kLarge) return mapHugePages(bytes);
#endif
    if (void* memory = std::malloc(bytes ? bytes : 1)) return memory;
    throw std::bad_alloc();
}

void freeLarge(void* memory, size_t bytes) {
    if (!memory) return;
#if defined(__linux__)
    if (bytes >= kLarge) {
        munmap(memory, mappedBytes(bytes));
        return;
    }
#else
    (void)bytes;
#endif
    std::free(memory);
}

}  // namespace bevelhost
