// A self-contained pseudo-random source for the conformance scenarios.
// std:: distributions differ between standard libraries, so only this
// generator and integer arithmetic decide what a scenario contains.
#pragma once

#include <cstdint>

namespace bevel_conformance {

// SplitMix64 (Steele, Lea and Flood): one 64-bit state, a Weyl increment and
// a fixed mixing function, identical on every platform.
class SeededRandom {
  public:
    explicit SeededRandom(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        state_ += 0x9E3779B97F4A7C15u;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // 0 to n - 1, from the upper 32 bits by multiply and shift.
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(((next() >> 32) * n) >> 32); }

    // lo to hi, both included.
    int32_t between(int32_t lo, int32_t hi) {
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
        return static_cast<int32_t>(lo + static_cast<int64_t>((next() >> 32) * span >> 32));
    }

    bool percent(uint32_t chance) { return below(100) < chance; }

    template <typename T, uint32_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(N)];
    }

  private:
    uint64_t state_;
};

}  // namespace bevel_conformance
