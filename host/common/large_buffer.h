// Memory for the picture stages' large buffers (tiles, rows, PNG chunks):
// on Linux mapped in 2 MB pages where the kernel gives them on request
// (transparent huge pages in "madvise" mode), so that filling a buffer
// for the first time takes one page fault per 2 MB rather than 512.  The
// contents are what std::allocator's would be; small buffers come from
// the heap as usual.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace bevelhost {

void* allocateLarge(size_t bytes);
void freeLarge(void* memory, size_t bytes);

template <typename T>
struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) {}

    T* allocate(size_t n) {
        if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(allocateLarge(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) { freeLarge(p, n * sizeof(T)); }

    friend bool operator==(const LargeAllocator&, const LargeAllocator&) { return true; }
};

template <typename T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

// Bytes left uninitialised, for a buffer whose every byte is written before
// it is read.
class LargeBytes {
  public:
    explicit LargeBytes(size_t size)
        : data_(static_cast<unsigned char*>(allocateLarge(size))), size_(size) {}
    ~LargeBytes() { freeLarge(data_, size_); }
    LargeBytes(LargeBytes&& o) noexcept : data_(o.data_), size_(o.size_) { o.data_ = nullptr; }
    LargeBytes(const LargeBytes&) = delete;
    LargeBytes& operator=(const LargeBytes&) = delete;
    LargeBytes& operator=(LargeBytes&&) = delete;

    unsigned char* get() const { return data_; }

  private:
    unsigned char* data_;
    size_t size_;
};

}  // namespace bevelhost
