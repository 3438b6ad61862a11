// Seeded random cases that can be rerun one at a time: case i draws from its
// own generator, seeded from i, so a failure names the case and
// BEVEL_TEST_CASE=i runs that case alone.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

namespace bevel_test {

// splitmix64: small, fast and good enough to spread test inputs.
class CaseRandom {
  public:
    explicit CaseRandom(uint64_t caseIndex)
        : state_(0x5EED0000D1CEull ^ (caseIndex * 0x9E3779B97F4A7C15ull)) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi], inclusive.
    int64_t between(int64_t lo, int64_t hi) {
        const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;
        return span == 0 ? static_cast<int64_t>(next())
                         : static_cast<int64_t>(static_cast<uint64_t>(lo) + next() % span);
    }
    bool chance(int percent) { return between(0, 99) < percent; }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  private:
    uint64_t state_;
};

// The cases to run: all of [0, count), or the one named by BEVEL_TEST_CASE.
struct CaseRange {
    uint64_t first, end;
};

inline CaseRange casesToRun(uint64_t count) {
    if (const char* one = std::getenv("BEVEL_TEST_CASE")) {
        const uint64_t i = std::strtoull(one, nullptr, 10);
        return {i, i + 1};
    }
    return {0, count};
}

inline std::string rerunHint(uint64_t caseIndex) {
    return "case " + std::to_string(caseIndex) +
           " (rerun alone with BEVEL_TEST_CASE=" + std::to_string(caseIndex) + ")";
}

}  // namespace bevel_test
