/*
 * Allocates test buffers that end right at an inaccessible page, so that a read or write past the
 * end faults at once. The whole range, one guard page on each side of the data pages, is first
 * mapped without access and then only the data pages are opened. Where neither Windows nor POSIX
 * calls exist, plain zeroed heap memory stands in and guardsAvailable() reports false.
 */
#include "support/guarded_region.h"

#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#define BEVEL_FUZZ_GUARDS_WINDOWS 1
#elif defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#include <unistd.h>
#define BEVEL_FUZZ_GUARDS_POSIX 1
#endif

namespace bevel_test {

namespace {

size_t pageSize() {
#if defined(BEVEL_FUZZ_GUARDS_WINDOWS)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#elif defined(BEVEL_FUZZ_GUARDS_POSIX)
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
#else
    return 4096;
#endif
}

// The whole range inaccessible, then the data pages opened.
uint8_t* mapGuarded(size_t total, size_t dataOffset, size_t dataBytes) {
#if defined(BEVEL_FUZZ_GUARDS_WINDOWS)
    void* base = VirtualAlloc(nullptr, total, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
    if (base == nullptr) return nullptr;
    // VirtualProtect fails without a place to store the old protection, even though it is not used
    // here.
    DWORD old;
    // With no data pages there is nothing to open, and the range stays fully inaccessible.
    if (dataBytes > 0 && !VirtualProtect(static_cast<uint8_t*>(base) + dataOffset, dataBytes,
                                         PAGE_READWRITE, &old)) {
        // MEM_RELEASE requires a size of 0 and frees the whole reservation.
        VirtualFree(base, 0, MEM_RELEASE);
        return nullptr;
    }
    return static_cast<uint8_t*>(base);
#elif defined(BEVEL_FUZZ_GUARDS_POSIX)
    void* base =
        mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // mmap reports failure as MAP_FAILED, not null; callers here test for null.
    if (base == MAP_FAILED) return nullptr;
    if (dataBytes > 0 && mprotect(static_cast<uint8_t*>(base) + dataOffset, dataBytes,
                                  PROT_READ | PROT_WRITE) != 0) {
        munmap(base, total);
        return nullptr;
    }
    return static_cast<uint8_t*>(base);
#else
    (void)dataOffset;
    (void)dataBytes;
    return static_cast<uint8_t*>(std::calloc(total, 1));
#endif
}

void unmap(uint8_t* base, size_t total) {
#if defined(BEVEL_FUZZ_GUARDS_WINDOWS)
    (void)total;
    VirtualFree(base, 0, MEM_RELEASE);
#elif defined(BEVEL_FUZZ_GUARDS_POSIX)
    munmap(base, total);
#else
    (void)total;
    std::free(base);
#endif
}

}  // namespace

bool GuardedRegion::guardsAvailable() {
#if defined(BEVEL_FUZZ_GUARDS_WINDOWS) || defined(BEVEL_FUZZ_GUARDS_POSIX)
    return true;
#else
    return false;
#endif
}

GuardedRegion& GuardedRegion::operator=(GuardedRegion&& other) noexcept {
    if (this != &other) {
        // Frees the region held so far before taking over the other. The source is then emptied,
        // so that its own release cannot unmap the same pages again.
        release();
        base_ = other.base_;
        mapped_ = other.mapped_;
        data_ = other.data_;
        size_ = other.size_;
        other.base_ = nullptr;
        other.mapped_ = 0;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

bool GuardedRegion::allocate(size_t size) {
    release();
    const size_t page = pageSize();
    // Rounded up to whole pages, plus two for the guards: 100 bytes with 4096-byte pages take 1 +
    // 2 pages.
    const size_t dataPages = (size + page - 1) / page;
    const size_t total = (dataPages + 2) * page;
    base_ = mapGuarded(total, page, dataPages * page);
    if (base_ == nullptr) return false;
    mapped_ = total;
    size_ = size;
    // Flush against the trailing guard page.
    data_ = base_ + page + dataPages * page - size;
    return true;
}

// Resetting the fields makes a repeated call harmless and leaves an empty region after a failed
// allocate.
void GuardedRegion::release() {
    if (base_ != nullptr) unmap(base_, mapped_);
    base_ = nullptr;
    mapped_ = 0;
    data_ = nullptr;
    size_ = 0;
}

}  // namespace bevel_test
