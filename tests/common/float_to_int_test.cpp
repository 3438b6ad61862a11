/*
 * Checks the conversions from double to 32-bit and 64-bit integers: ties to even, saturation at
 * the ends and 0 for NaN. One table drives the checked forms and, within its narrower range, the
 * unchecked one; static assertions repeat some cases at compile time.
 */
#include "common/float_to_int.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using bevel::roundToInt32;
using bevel::roundToInt64;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The two results differ once 32 bits saturate: 2147483647.5 rounds to the even 2147483648 in 64
// bits but stops at INT32_MAX in 32.
struct Case {
    double v;
    int64_t as64;
    int32_t as32;
};

// Ties go to the even neighbour; beyond the range the result saturates and
// NaN gives 0.
const Case kCases[] = {
    {0.5, 0, 0},
    {1.5, 2, 2},
    {2.5, 2, 2},
    {-0.5, 0, 0},
    {-1.5, -2, -2},
    {-2.5, -2, -2},
    {2.4999999999999996, 2, 2},
    {15767.5103515625, 15768, 15768},
    {1813524.5, 1813524, 1813524},
    {2147483647.4, 2147483647, INT32_MAX},
    {2147483647.5, 2147483648, INT32_MAX},
    {-2147483648.5, -2147483648, INT32_MIN},
    {-2147483649.0, -2147483649, INT32_MIN},
    {4611686018427387904.0, INT64_C(4611686018427387904), INT32_MAX},
    {9223372036854775808.0, INT64_MAX, INT32_MAX},
    {-9223372036854775808.0, INT64_MIN, INT32_MIN},
    {1e300, INT64_MAX, INT32_MAX},
    {-1e300, INT64_MIN, INT32_MIN},
    {kInf, INT64_MAX, INT32_MAX},
    {-kInf, INT64_MIN, INT32_MIN},
    {kNaN, 0, 0},
};

TEST(FloatToInt, RoundsTiesToEvenAndSaturates) {
    for (const Case& c : kCases) {
        EXPECT_EQ(roundToInt64(c.v), c.as64) << c.v;
        EXPECT_EQ(roundToInt32(c.v), c.as32) << c.v;
    }
}

// Below 2^62 the unchecked form gives what the checked one gives.
TEST(FloatToInt, TheUncheckedFormAgreesBelow2To62) {
    for (const Case& c : kCases) {
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // skipped too.
        if (!(c.v < 4611686018427387904.0 && c.v > -4611686018427387904.0)) continue;
        EXPECT_EQ(bevel::roundToInt64Below2To62(c.v), c.as64) << c.v;
    }
    // This is 2^62 - 512, the largest double below the limit, as doubles there lie 512 apart.
    EXPECT_EQ(bevel::roundToInt64Below2To62(4611686018427387392.0), INT64_C(4611686018427387392));
    static_assert(bevel::roundToInt64Below2To62(-2.5) == -2);
}

TEST(FloatToInt, ConstantEvaluationAgrees) {
    static_assert(roundToInt64(2.5) == 2 && roundToInt64(-3.5) == -4);
    static_assert(roundToInt32(1813524.5) == 1813524 && roundToInt32(kNaN) == 0);
    static_assert(roundToInt64(-2147483648.5) == -2147483648);
}

}  // namespace
