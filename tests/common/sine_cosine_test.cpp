// The library's sine and cosine on the arguments where a reduction or kernel
// fault would show: quadrant boundaries, the ends of the series, the double
// closest to a multiple of pi/2 and the largest doubles, beyond what the
// light set-up makes (tests/trig/ checks every float angle).  Expected
// values: the correctly rounded results, from mpmath at 3000 bits.
#include "common/sine_cosine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct Case {
    const char* what;
    double x, sine, cosine;
};

constexpr Case kCases[] = {
    {"the double nearest pi/2", 0x1.921fb54442d18p+0, 0x1p+0, 0x1.1a62633145c07p-54},
    {"the double nearest pi", 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1p+0},
    {"just above pi/4, reduced", 0x1.921fb54442d19p-1, 0x1.6a09e667f3bcdp-1, 0x1.6a09e667f3bccp-1},
    {"just below pi/4, not reduced", 0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1,
     0x1.6a09e667f3bcdp-1},
    {"2^-27, the first argument the series takes", 0x1p-27, 0x1p-27, 0x1p+0},
    {"1e22", 0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1},
    {"FLT_MAX degrees in radians", 0x1.1df4690735697p+122, 0x1.f11d64be623f6p-1,
     0x1.ea3d0999614b0p-3},
    {"the double closest to a multiple of pi/2", 0x1.6ac5b262ca1ffp+849, 0x1p+0,
     -0x1.14ae72e6ba22fp-61},
    {"the largest double", 0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1},
    {"-1e300", -0x1.7e43c8800759cp+996, 0x1.a2c16b010e385p-1, -0x1.2699022adc4c1p-1},
};

TEST(SineCosine, GivesTheCorrectlyRoundedResultsOnHardArguments) {
    for (const Case& c : kCases) {
        const bevel::SineCosine r = bevel::sineCosine(c.x);
        EXPECT_EQ(r.sine, c.sine) << c.what << ": " << std::hexfloat << r.sine;
        EXPECT_EQ(r.cosine, c.cosine) << c.what << ": " << std::hexfloat << r.cosine;
        // Odd and even, to the bit.
        const bevel::SineCosine m = bevel::sineCosine(-c.x);
        EXPECT_EQ(m.sine, -r.sine) << c.what;
        EXPECT_EQ(m.cosine, r.cosine) << c.what;
    }
}

TEST(SineCosine, KeepsTheSignOfZeroAndGivesNaNForNonNumbers) {
    const bevel::SineCosine negativeZero = bevel::sineCosine(-0.0);
    EXPECT_EQ(negativeZero.sine, 0.0);
    EXPECT_TRUE(std::signbit(negativeZero.sine));
    EXPECT_EQ(negativeZero.cosine, 1.0);
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    for (double x : {kInfinity, -kInfinity, std::numeric_limits<double>::quiet_NaN()}) {
        const bevel::SineCosine r = bevel::sineCosine(x);
        EXPECT_TRUE(std::isnan(r.sine)) << x;
        EXPECT_TRUE(std::isnan(r.cosine)) << x;
    }
}

}  // namespace
