/*
 * Pins the intensity curve and the profile and slope tables to known numbers. The curve is checked
 * at sample entries, at the places where a level begins, and by rules that hold over its whole
 * length. The other tables are compared at three entries, then at neighbouring entries where their
 * course changes; the profiles must also stay between zero and a fixed top.
 */
#include "tables/tables.h"

#include <gtest/gtest.h>

namespace {

using namespace bevel::tables;

TEST(IntensityCurve, CheckEntries) {
    struct Entry {
        int index, value;
    } entries[] = {{0, 0},       {1, 1},       {2, 1},       {3, 2},       {8191, 127}, {8192, 128},
                   {11585, 162}, {16382, 254}, {16383, 255}, {16384, 255}, {16511, 255}};
    for (const Entry& e : entries) EXPECT_EQ(kIntensityCurve[e.index], e.value) << e.index;
}

// Two readings fix each start: entry 62 must be 10 and entry 61 must be below 10. As the curve
// never decreases, 62 is then the first index of level 10. Level 0 cannot be listed, since its
// start has no entry before it.
TEST(IntensityCurve, FirstIndexOfEachListedIntensity) {
    struct First {
        int intensity, index;
    } firsts[] = {{1, 1},       {2, 3},       {3, 6},       {4, 10},     {5, 16},
                  {10, 62},     {64, 2400},   {127, 8091},  {128, 8192}, {129, 8293},
                  {162, 11512}, {192, 13984}, {254, 16381}, {255, 16383}};
    for (const First& f : firsts) {
        EXPECT_EQ(kIntensityCurve[f.index], f.intensity) << f.index;
        EXPECT_LT(kIntensityCurve[f.index - 1], f.intensity) << f.index;
    }
}

TEST(IntensityCurve, NeverDecreasesAndIsPointSymmetric) {
    for (int i = 1; i < kIntensityCurveSize; ++i)
        ASSERT_LE(kIntensityCurve[i - 1], kIntensityCurve[i]) << i;
    // Mirrored entries add up to 255, as 8191 and 8192 do with 127 + 128.
    for (int i = 0; i <= 16383; ++i)
        ASSERT_EQ(kIntensityCurve[i] + kIntensityCurve[16383 - i], 255) << i;
    // Indices above 16383 have no mirror partner, so this stretch needs its own check.
    for (int i = 16383; i < kIntensityCurveSize; ++i) ASSERT_EQ(kIntensityCurve[i], 255) << i;
}

TEST(IntensityCurve, CountsOfTheMiddleLevelsAndOfZero) {
    int zeros = 0, level127 = 0, level128 = 0;
    for (int i = 0; i < kIntensityCurveSize; ++i) {
        zeros += kIntensityCurve[i] == 0;
        level127 += kIntensityCurve[i] == 127;
        level128 += kIntensityCurve[i] == 128;
    }
    EXPECT_EQ(zeros, 1);
    // Level 127 fills 8091 to 8191 and level 128 fills 8192 to 8292, 101 entries each, as the
    // symmetry demands.
    EXPECT_EQ(level127, 101);
    EXPECT_EQ(level128, 101);
}

struct TableCheck {
    const char* name;
    const int32_t* table;
    int32_t entry0, entry512, entry1023;
};

TEST(ProfileAndSlopeTables, CheckEntries) {
    const TableCheck checks[] = {
        {"profile 1", kProfileTable1, 0, 33554432, 2096127},
        {"profile 2", kProfileTable2, 47453132, 67108864, 47545634},
        {"profile 4", kProfileTable4, 0, 58117981, 67108831},
        {"profile 5", kProfileTable5, 47453132, 62774594, 67108847},
        {"profile 6", kProfileTable6, 67108864, 58117981, 2965096},
        {"profile 7", kProfileTable7, 67108864, 62774594, 47499428},
        {"profile 12", kProfileTable12, 47453133, 67108864, 47683712},
        {"profile 14", kProfileTable14, 47453132, 67108864, 47820986},
        {"slope 12", kSlopeTable12, -723, 0, 721},
        {"slope 14", kSlopeTable14, -724, 0, 718},
    };
    for (const TableCheck& c : checks) {
        EXPECT_EQ(c.table[0], c.entry0) << c.name;
        EXPECT_EQ(c.table[512], c.entry512) << c.name;
        EXPECT_EQ(c.table[1023], c.entry1023) << c.name;
    }
}

TEST(ProfileAndSlopeTables, WhereTheArcsMeet) {
    EXPECT_EQ(kSlopeTable12[409], 722);
    EXPECT_EQ(kSlopeTable12[410], 721);
    EXPECT_EQ(kSlopeTable12[614], -720);
    EXPECT_EQ(kSlopeTable12[615], -721);
    EXPECT_EQ(kSlopeTable14[255], 718);
    // The single highest of these three entries: the slope gains 6 to reach it and loses 12 right
    // after, so an index off by one shows here.
    EXPECT_EQ(kSlopeTable14[256], 724);
    EXPECT_EQ(kSlopeTable14[257], 712);
    // Style 1 at e = 60: half of entry 3 is a tie, rounded to even.
    EXPECT_EQ(kProfileTable1[3], 3627049);
}

TEST(ProfileAndSlopeTables, ProfilesStayWithinTheirScale) {
    const int32_t* profiles[] = {kProfileTable2, kProfileTable4,  kProfileTable5, kProfileTable6,
                                 kProfileTable7, kProfileTable12, kProfileTable14};
    for (int i = 0; i < bevel::kBandPositions; ++i) {
        EXPECT_GE(kProfileTable1[i], 0);
        // This profile has half the scale of the others: its entry 512 is exactly 1 << 25, where
        // profile 2 has 1 << 26. Both limits are reached, so they must stay inclusive.
        EXPECT_LE(kProfileTable1[i], 1 << 25);
        for (const int32_t* p : profiles) {
            EXPECT_GE(p[i], 0);
            EXPECT_LE(p[i], 1 << 26);
        }
    }
}

}  // namespace
