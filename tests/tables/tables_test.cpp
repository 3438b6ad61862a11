// What must hold of the generated tables whatever their rules: the
// committed values themselves are pinned by the "generated tables are up to
// date" test, which compares them with the generator's output.
#include "tables/tables.h"

#include <gtest/gtest.h>

namespace {

using namespace bevel::tables;

TEST(IntensityCurve, NeverDecreasesAndIsPointSymmetric) {
    for (int i = 1; i < kIntensityCurveSize; ++i)
        ASSERT_LE(kIntensityCurve[i - 1], kIntensityCurve[i]) << i;
    for (int i = 0; i <= kIntensityCurveFirstFull; ++i)
        ASSERT_EQ(kIntensityCurve[i] + kIntensityCurve[kIntensityCurveFirstFull - i], 255) << i;
    for (int i = kIntensityCurveFirstFull; i < kIntensityCurveSize; ++i)
        ASSERT_EQ(kIntensityCurve[i], 255) << i;
}

// Any light at all on a surface shows: only the very first index is dark.
TEST(IntensityCurve, OnlyTheFirstEntryIsZero) {
    int zeros = 0;
    for (int i = 0; i < kIntensityCurveSize; ++i) zeros += kIntensityCurve[i] == 0;
    EXPECT_EQ(kIntensityCurve[0], 0);
    EXPECT_EQ(zeros, 1);
}

TEST(ProfileTables, StayWithinTheirScale) {
    const int32_t* profiles[] = {kProfileTable2, kProfileTable4,  kProfileTable5, kProfileTable6,
                                 kProfileTable7, kProfileTable12, kProfileTable14};
    for (int i = 0; i < bevel::kBandPositions; ++i) {
        EXPECT_GE(kProfileTable1[i], 0);
        EXPECT_LE(kProfileTable1[i], 1 << 25);
        for (const int32_t* p : profiles) {
            EXPECT_GE(p[i], 0);
            EXPECT_LE(p[i], 1 << 26);
        }
    }
}

}  // namespace
