// The library at the edges of every range: the largest target, the extreme
// Fixed16 coordinates, sides longer than 32767 rows, sub-pixel facets,
// directions of length 0, 1e300 and NaN, and positions beyond 64 bits.
// Expected values are worked out by hand from the rules (see each case).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "bevel.h"
#include "support/canvas.h"
#include "support/guarded_region.h"

using namespace bevel_test;

namespace {

constexpr int32_t kPixel = 65536;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr uint8_t kIntensityFromAbove = 162;  // style 0 under light from straight above

// --- the largest target -----------------------------------------------------

// 16384 x 40000 pixels (2.6 GB) between guard pages, mapped without reserving
// memory: only the pages a test touches become real.
class HugeTarget : public ::testing::Test {
  protected:
    static constexpr int32_t kWidth = 16384;
    static constexpr int32_t kHeight = 40000;

    void SetUp() override {
        // A 32-bit process may lack 2.6 GB of contiguous address space.
        if (!region_.allocate(size_t{kWidth} * kHeight * 4)) GTEST_SKIP() << "cannot map 2.6 GB";
        header_ = makeHeader(kWidth, kHeight);
    }

    uint8_t* pixel(int32_t x, int32_t y) {
        return region_.data() + (size_t{static_cast<uint32_t>(y)} * kWidth + x) * 4;
    }
    uint16_t word(int32_t x, int32_t y) {
        return static_cast<uint16_t>(pixel(x, y)[0] | pixel(x, y)[1] << 8);
    }

    // Marks a window: position word 65535, byte 2 and byte 3 markers.
    void paint(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                uint8_t* p = pixel(x, y);
                p[0] = p[1] = 0xFF;
                p[2] = kByte2Marker;
                p[3] = kUntouchedIntensity;
            }
        }
    }

    GuardedRegion region_;
    BevelBitmapInfoHeader header_{};
};

TEST_F(HugeTarget, IsAcceptedAndItsFarCornerDrawsExactly) {
    ASSERT_EQ(BevelSetTarget(&header_, region_.data(), STYLE_PLANE, 0.0f, 0.0f), 0);
    // Columns 16380 to 16383, from y = 32764 down to the largest Fixed16 y
    // (a hair above 32768): the facet is 262143 units thick, so row r has
    // position 1024 (r - 32764 + 1/2) 65536 / 262143 = 128.0005, 384.0015,
    // 640.0024, 896.0034 for rows 32764 to 32767.  Row 32767 is the last a
    // Fixed16 coordinate reaches.
    paint(16376, 32760, kWidth, kHeight - 1);
    const BevelFixed16 quad[8] = {16380 * kPixel, 32764 * kPixel, 16384 * kPixel, 32764 * kPixel,
                                  16384 * kPixel, INT32_MAX,      16380 * kPixel, INT32_MAX};
    ASSERT_EQ(BevelFillQuad(quad, 1.0, 0.0), 0);
    const uint16_t expected[4] = {128, 384, 640, 896};
    for (int32_t y = 32760; y < kHeight - 1; ++y) {
        for (int32_t x = 16376; x < kWidth; ++x) {
            const bool inside = x >= 16380 && y >= 32764 && y <= 32767;
            SCOPED_TRACE(::testing::Message() << "pixel " << x << ", " << y);
            ASSERT_EQ(word(x, y), inside ? expected[y - 32764] : 0xFFFF);
            ASSERT_EQ(pixel(x, y)[3], inside ? kIntensityFromAbove : kUntouchedIntensity);
            ASSERT_EQ(pixel(x, y)[2], kByte2Marker);
        }
    }
    EXPECT_EQ(BevelGetError(), 0);
}

// --- sides longer than 32767 rows -------------------------------------------

// A quad from y = -20000 to y = 20000 on a 1 x 40000 target: the outer line
// at the top, the inner line at the bottom, so row r has position
// 1024 (r + 20000.5) / 40000.
TEST(Limits, SideSpanningMoreThan32767RowsKeepsItsPositions) {
    Canvas canvas(1, 40000);
    ASSERT_EQ(canvas.bind(), 0);
    ASSERT_EQ(fillQuad({0, -20000, 1, -20000, 1, 20000, 0, 20000}), 0);
    const struct {
        int row;
        uint16_t word;
    } kRows[] = {{0, 512}, {10000, 768}, {19999, 1023}, {20000, 0xFFFF}, {39999, 0xFFFF}};
    for (const auto& r : kRows) EXPECT_EQ(canvas.word(0, r.row), r.word) << "row " << r.row;
    // Every row: floor(1024 (2r + 40001) / 80000), and where that quotient is
    // exact the 64-bit steps may land one unit below it.
    for (int r = 0; r < 20000; ++r) {
        const int64_t numerator = int64_t{1024} * (2 * r + 40001);
        const int64_t p = numerator / 80000;
        const bool exact = numerator % 80000 == 0;
        const uint16_t w = canvas.word(0, r);
        ASSERT_TRUE(w == p || (exact && w == p - 1)) << "row " << r << ": " << w;
    }
    EXPECT_TRUE(canvas.byte2Intact());
}

// The same quad reaching down to the largest Fixed16 y covers row 32767, the
// last whose centre a Fixed16 coordinate reaches, and no row after it.
TEST(Limits, RowsBeyond32767AreOutOfReach) {
    Canvas canvas(1, 40000);
    ASSERT_EQ(canvas.bind(), 0);
    const BevelFixed16 quad[8] = {0,      -20000 * kPixel, kPixel, -20000 * kPixel,
                                  kPixel, INT32_MAX,       0,      INT32_MAX};
    ASSERT_EQ(BevelFillQuad(quad, 1.0, 0.0), 0);
    EXPECT_EQ(canvas.word(0, 0), 388);       // 1024 x 20000.5 / 52768 = 388.12
    EXPECT_EQ(canvas.word(0, 32767), 1023);  // 1024 x 52767.5 / 52768 = 1023.99
    for (int r = 32768; r < 40000; ++r) ASSERT_EQ(canvas.word(0, r), 0xFFFF) << "row " << r;
}

// --- the extreme coordinates ------------------------------------------------

// Corners at the smallest and largest Fixed16 values: a quad 65536 pixels
// square whose outer line is y = -32768 and whose inner line is y = 32768
// (less one unit).  Row r has position 1024 ((r + 1/2) 65536 + 2^31) /
// (2^32 - 1) = 512 + (2r + 1) / 128, a hair more.
TEST(Limits, QuadAcrossTheWholeFixed16Range) {
    Canvas canvas(5, 200);
    ASSERT_EQ(canvas.bind(), 0);
    const BevelFixed16 quad[8] = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN,
                                  INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX};
    ASSERT_EQ(BevelFillQuad(quad, 0.0, 1.0), 0);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            ASSERT_EQ(canvas.word(x, y), 512 + (2 * y + 1) / 128) << x << ", " << y;
            ASSERT_EQ(canvas.intensity(x, y), kIntensityFromAbove);
        }
    }
    EXPECT_TRUE(canvas.byte2Intact());
}

// Facets with corners at the extremes return 0, keep the error clear and
// touch nothing outside the target (the canvas would not notice, the guard
// pages of the fuzz target do; here the result and byte 2 are checked).
TEST(Limits, ExtremeCornersReturnWithoutFault) {
    const BevelFixed16 kMin = INT32_MIN, kMax = INT32_MAX;
    const BevelFixed16 kFacets[][8] = {
        {kMin, kMin, kMax, kMin, kMax, kMax, kMin, kMax},  // the whole range
        {kMax, kMax, kMin, kMin, kMax, kMin, kMin, kMax},  // a bow tie across it
        {kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax},  // one point
        {kMin, 0, kMax, 1, kMin, 2, kMax, 3},              // thin and 65536 pixels wide
        {0, kMin, 1, kMax, 2, kMin, 3, kMax},              // thin and 65536 pixels tall
        {kMax, 0, kMax, 10 * kPixel, kMax - 1, 10 * kPixel, kMax - 1, 0},  // at the right end
    };
    Canvas canvas(16, 16);
    ASSERT_EQ(canvas.bind(STYLE_ARC, 135.0f, 30.0f), 0);
    for (const auto& facet : kFacets) {
        EXPECT_EQ(BevelFillQuad(facet, 0.6, -0.8), 0);
        EXPECT_EQ(BevelFillTriangle(facet, 0.6, -0.8), 0);
    }
    EXPECT_EQ(BevelGetError(), 0);
    EXPECT_TRUE(canvas.byte2Intact());
}

// --- sub-pixel facets -------------------------------------------------------

// A triangle a few units across around the centre C of pixel (5, 7):
// P0 = C + (-3, -2), P1 = C + (4, -2), P2 = C + (1, 5).  It covers C and no
// other centre.  u = P1 - P2 = (3, -7), w = P1 - P0 = (7, 0), det = 49, so C
// has position 1024 (7 x 3 + 3 x 2) / 49 = 564.24.
TEST(Limits, SubPixelTriangleWritesTheOneCentreItCovers) {
    Canvas canvas(12, 12);
    ASSERT_EQ(canvas.bind(), 0);
    const int32_t cx = 5 * kPixel + kPixel / 2, cy = 7 * kPixel + kPixel / 2;
    const BevelFixed16 triangle[6] = {cx - 3, cy - 2, cx + 4, cy - 2, cx + 1, cy + 5};
    ASSERT_EQ(BevelFillTriangle(triangle, 1.0, 0.0), 0);
    EXPECT_EQ(canvas.countWritten(), 1);
    EXPECT_EQ(canvas.word(5, 7), 564);
    EXPECT_EQ(canvas.intensity(5, 7), kIntensityFromAbove);
}

TEST(Limits, SubPixelFacetsBetweenCentresWriteNothing) {
    Canvas canvas(12, 12);
    ASSERT_EQ(canvas.bind(), 0);
    const int32_t cx = 5 * kPixel + kPixel / 2, cy = 7 * kPixel + kPixel / 2;
    const BevelFixed16 beside[6] = {cx + 1, cy + 1, cx + 9, cy + 1, cx + 5, cy + 9};
    const BevelFixed16 oneUnit[6] = {0, 0, 1, 0, 0, 1};
    const BevelFixed16 oneUnitQuad[8] = {cx, cy, cx + 1, cy, cx + 1, cy + 1, cx, cy + 1};
    EXPECT_EQ(BevelFillTriangle(beside, 1.0, 0.0), 0);
    EXPECT_EQ(BevelFillTriangle(oneUnit, 1.0, 0.0), 0);
    EXPECT_EQ(BevelFillQuad(oneUnitQuad, 1.0, 0.0), 0);
    EXPECT_EQ(canvas.countWritten(), 0);
    EXPECT_EQ(BevelGetError(), 0);
}

// --- positions beyond the 64-bit range --------------------------------------

// A facet 1 unit thick along the anti-diagonal x + y = 64 pixels (shifted
// left by one unit), so that in row j it covers exactly column 63 - j, on its
// outer line.  gx = gy = 2^42, stepX = stepY = 2^58.  The box's first pixel
// lies 4128767 units behind the outer line: its true position, -4128767 x
// 2^42, is below the 64-bit range and saturates to -2^63.  Rows then add
// 2^58 each (wrapping); a span's offset (63 - j) x 2^58 saturates to 2^63 - 1
// from column 32 on.  So row 0 gets -1 (outer overshoot, word 0) and every
// other row a huge position (inner overshoot, word 1023): defined, but not
// the true 0, as the limits section of the README says.
TEST(Limits, PositionsBeyond64BitsSaturateThenWrap) {
    Canvas canvas(64, 64);
    ASSERT_EQ(canvas.bind(), 0);
    const BevelFixed16 quad[8] = {-1, 64 * kPixel, 64 * kPixel - 1, 0, 64 * kPixel - 1,
                                  1,  -1,          64 * kPixel + 1};
    ASSERT_EQ(BevelFillQuad(quad, 1.0, 0.0), 0);
    EXPECT_EQ(canvas.countWritten(), 64);
    EXPECT_EQ(canvas.word(63, 0), 0);
    for (int j = 1; j < 64; ++j) EXPECT_EQ(canvas.word(63 - j, j), 1023) << "row " << j;
    EXPECT_EQ(BevelGetError(), 0);
}

// --- directions of length 0, 1e300 and NaN ------------------------------------

struct DirectionCase {
    const char* name;
    int32_t style;
    float azimuth, tilt;
    double nx, ny;
    int32_t q;          // position of the pixel looked at
    uint8_t intensity;  // expected there
};

// Light a = 180, e = 45: Lx = Lz = 8192, so style 0 has index 8192 nx + 8192.
// Light a = 180, e = 90: Kx = 65536 and the NormalTable is 0, so style 1 has
// index (q - 512) K >> 11 with K = 65536 nx saturated to 32 bits; the
// product then wraps: 256 (2^31 - 1) is -256 and -256 (2^31 - 1) is 256 in
// 32 bits, both past the band's light.
const DirectionCase kDirectionCases[] = {
    {"plane, length 0: index 8192", STYLE_PLANE, 180, 45, 0.0, 0.0, 100, 128},
    {"plane, 1e300: past the curve's end", STYLE_PLANE, 180, 45, 1e300, 0.0, 100, 255},
    {"plane, -1e300: negative index", STYLE_PLANE, 180, 45, -1e300, 0.0, 100, 0},
    {"plane, NaN: index 0", STYLE_PLANE, 180, 45, kNaN, 0.0, 100, 0},
    {"plane, infinity: past the end", STYLE_PLANE, 180, 45, kInf, 0.0, 100, 255},
    {"plane from above, 1e300 x 0 = 0", STYLE_PLANE, 0, 0, 1e300, 0.0, 100, 162},
    {"plane from above, infinity x 0 = NaN", STYLE_PLANE, 0, 0, kInf, 0.0, 100, 0},
    {"bands, 1e300: reverse half", STYLE_BANDS_HALF, 180, 45, 1e300, 0.0, 100, 0},
    {"bands, 1e300: forward half", STYLE_BANDS_HALF, 180, 45, 1e300, 0.0, 800, 255},
    {"bands, length 0", STYLE_BANDS_HALF, 180, 45, 0.0, 0.0, 800, 128},
    {"bands, NaN", STYLE_BANDS_HALF, 180, 45, kNaN, kNaN, 800, 0},
    {"arc, unit: index 8192", STYLE_ARC, 180, 90, 1.0, 0.0, 768, 128},
    {"arc, 1e300: K saturated, index -1", STYLE_ARC, 180, 90, 1e300, 0.0, 768, 0},
    {"arc, 1e300: K saturated, index 0", STYLE_ARC, 180, 90, 1e300, 0.0, 256, 0},
    {"arc, -1e300: K saturated, index 0", STYLE_ARC, 180, 90, -1e300, 0.0, 256, 0},
    {"arc, length 1.25: index 10240", STYLE_ARC, 180, 90, 1.25, 0.0, 768, 148},
    {"arc, length 0: K = 0", STYLE_ARC, 180, 90, 0.0, 0.0, 768, 0},
    {"arc, NaN: K = 0", STYLE_ARC, 180, 90, kNaN, 0.0, 768, 0},
    {"arc from above, NaN: index 16384 at q = 512", STYLE_ARC, 0, 0, kNaN, 0.0, 512, 255},
};

class DirectionLimits : public ::testing::TestWithParam<DirectionCase> {};

// One facet whose row q has position q: the pixel in row q shows the rule.
TEST_P(DirectionLimits, GiveTheDocumentedIntensity) {
    const DirectionCase& c = GetParam();
    Canvas canvas(1, 1024);
    ASSERT_EQ(canvas.bind(c.style, c.azimuth, c.tilt), 0);
    // Outer line y = 0, inner line y = 1024: row q's centre has position q + 1/2.
    const BevelFixed16 quad[8] = {0, 0, kPixel, 0, kPixel, 1024 * kPixel, 0, 1024 * kPixel};
    ASSERT_EQ(BevelFillQuad(quad, c.nx, c.ny), 0);
    EXPECT_EQ(canvas.word(0, c.q), c.q);
    EXPECT_EQ(canvas.intensity(0, c.q), c.intensity);
}

INSTANTIATE_TEST_SUITE_P(Limits, DirectionLimits, ::testing::ValuesIn(kDirectionCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name + "_" + std::to_string(info.index);
                         });

// --- light angles that are not numbers ----------------------------------------

// NaN or infinite angles make every light constant NaN: every index is then
// 0 and every intensity 0, and nothing faults.
TEST(Limits, AnglesThatAreNotNumbersGiveIntensityZero) {
    const float kBad[] = {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
    const int32_t kStyles[] = {STYLE_PLANE, STYLE_BANDS_HALF, STYLE_ARC, STYLE_TRIPLE_ARC};
    for (float tilt : kBad) {
        for (int32_t style : kStyles) {
            Canvas canvas(4, 4);
            ASSERT_EQ(canvas.bind(style, 10.0f, tilt), 0);
            ASSERT_EQ(fillQuad({0, 0, 4, 0, 4, 4, 0, 4}, 0.6, -0.8), 0);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    EXPECT_EQ(canvas.intensity(x, y), 0) << style << " " << tilt;
        }
    }
}

}  // namespace
