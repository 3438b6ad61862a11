// One output everywhere: the seeded scenarios and the hostile inputs must give
// their committed digests on every platform the library is built for (x86-64,
// i386, Windows).
//
// Set BEVEL_CONFORMANCE_TRACE=1 (per scenario) or 2 (per call) to print the
// running digest; diff two platforms' traces to find the first call where
// they part.  A change of either digest must be explained in its commit.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "digest.h"
#include "hostile.h"
#include "scenarios.h"
#include "seeded_random.h"

using namespace bevel_conformance;

namespace {

constexpr uint64_t kSeed = 0x5EED0BE7E1u;
constexpr int kScenarios = 400;
constexpr uint64_t kCommittedDigest = 0xBE3CF4E5328B3CA1u;
constexpr uint64_t kCommittedHostileDigest = 0x4D666B0C57B2E572u;

int traceLevel() {
    const char* value = std::getenv("BEVEL_CONFORMANCE_TRACE");
    return value == nullptr ? 0 : std::atoi(value);
}

// The library's state is process-wide and the run starts with calls before
// any set-up, so the run comes first and once.
TEST(Conformance, SeededScenariosGiveTheCommittedDigest) {
    const uint64_t digest = runScenarios({kSeed, kScenarios, traceLevel()});
    char text[32];
    std::snprintf(text, sizeof text, "%016" PRIx64, digest);
    EXPECT_EQ(digest, kCommittedDigest) << "digest " << text;
}

// Runs after the seeded scenarios (it sets up the library for every case, so
// alone as well).
TEST(Conformance, HostileInputsGiveTheCommittedDigest) {
    const uint64_t digest = runHostileInputs(traceLevel());
    char text[32];
    std::snprintf(text, sizeof text, "%016" PRIx64, digest);
    EXPECT_EQ(digest, kCommittedHostileDigest) << "digest " << text;
}

// The harness itself must be the same everywhere: published outputs of
// SplitMix64 and of 64-bit FNV-1a.
TEST(ConformanceHarness, GeneratorAndHashMatchTheirReferenceValues) {
    SeededRandom rng(0);
    EXPECT_EQ(rng.next(), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(rng.next(), 0x6E789E6AA1B965F4u);
    EXPECT_EQ(rng.next(), 0x06C45D188009454Fu);

    Digest empty;
    EXPECT_EQ(empty.value(), 0xCBF29CE484222325u);
    Digest a;
    a.addByte('a');
    EXPECT_EQ(a.value(), 0xAF63DC4C8601EC8Cu);
    Digest foobar;
    foobar.addBytes(reinterpret_cast<const uint8_t*>("foobar"), 6);
    EXPECT_EQ(foobar.value(), 0x85944171F73967E8u);
}

TEST(ConformanceHarness, DrawsStayInTheirRanges) {
    SeededRandom rng(7);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 10000; ++i) {
        const int32_t v = rng.between(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        sawLo |= v == -3;
        sawHi |= v == 3;
        ASSERT_LT(rng.below(5), 5u);
    }
    EXPECT_TRUE(sawLo && sawHi);
    SeededRandom wide(9);
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = wide.between(INT32_MIN, INT32_MAX);
        (void)v;  // the full range must not overflow (UBSan watches)
    }
}

}  // namespace
