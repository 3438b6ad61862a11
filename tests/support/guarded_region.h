// Memory of an exact size between two inaccessible pages, so that any read or
// write one byte before or after it faults at once.  Where the system offers
// no page protection it falls back to plain heap memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bevel_test {

class GuardedRegion {
  public:
    GuardedRegion() = default;
    ~GuardedRegion() { release(); }
    GuardedRegion(const GuardedRegion&) = delete;
    GuardedRegion& operator=(const GuardedRegion&) = delete;
    GuardedRegion(GuardedRegion&& other) noexcept { *this = static_cast<GuardedRegion&&>(other); }
    GuardedRegion& operator=(GuardedRegion&& other) noexcept;

    // size bytes ending right at the trailing guard page.  A size of 0 gives
    // a pointer to the guard page itself.  False when the system refuses.
    bool allocate(size_t size);
    void release();

    uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

    // Whether this build has real guard pages.
    static bool guardsAvailable();

  private:
    uint8_t* base_ = nullptr;  // start of the leading guard page
    size_t mapped_ = 0;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace bevel_test
