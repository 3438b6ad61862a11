/*
 * Checks which headers and pointers BevelSetTarget accepts, which error code each refusal leaves,
 * and what a refused call does to the target already bound. The binding, style, light and last
 * error outlive a call and are shared by all tests, so each test binds what it draws on and clears
 * the error before checking a code. Calls return just 0 or -1; the reason has to be read from
 * BevelGetError. Where the effect of a set-up matters, the tests judge it by the pixels a later
 * fill writes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/canvas.h"

using namespace bevel_test;

namespace {

struct HeaderCase {
    const char* name;
    int32_t width, height;
    uint16_t planes, bitCount;
    int32_t error;  // BEVEL_OK when accepted
};

// Each size limit has a row on it and one just past it: width 16384 and 16385, height 65536 and
// 65537. Zero sizes are accepted, negative ones are not. The value 0x101 has a low byte of 1, so a
// planes check that read one byte would wrongly accept it.
const HeaderCase kHeaderCases[] = {
    {"ordinary", 8, 8, 1, 32, BEVEL_OK},
    {"widest", 16384, 1, 1, 32, BEVEL_OK},
    {"zero width", 0, 5, 1, 32, BEVEL_OK},
    {"zero height", 5, 0, 1, 32, BEVEL_OK},
    {"tallest", 1, 65536, 1, 32, BEVEL_OK},
    {"too wide", 16385, 1, 1, 32, BEVEL_ERR_BAD_BITMAP},
    {"too tall", 1, 65537, 1, 32, BEVEL_ERR_BAD_BITMAP},
    {"top-down", 8, -100, 1, 32, BEVEL_ERR_BAD_BITMAP},
    {"negative width", -1, 8, 1, 32, BEVEL_ERR_BAD_BITMAP},
    {"24 bits", 8, 8, 1, 24, BEVEL_ERR_BAD_BITMAP},
    {"two planes", 8, 8, 2, 32, BEVEL_ERR_BAD_BITMAP},
    {"no planes", 8, 8, 0, 32, BEVEL_ERR_BAD_BITMAP},
    {"planes high byte", 8, 8, 0x101, 32, BEVEL_ERR_BAD_BITMAP},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HeaderCase.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class HeaderCheck : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderCheck, AcceptsOrRejectsWithTheRightCode) {
    const HeaderCase& c = GetParam();
    // A buffer of one byte is enough: set-up only stores the pointer.
    uint8_t pixel[4] = {};
    // Success does not reset the code, so without this an accepted row could still read the error
    // of an earlier rejected one.
    BevelClearError();
    const BevelBitmapInfoHeader header = makeHeader(c.width, c.height, c.planes, c.bitCount);
    EXPECT_EQ(BevelSetTarget(&header, pixel, 0, 0, 0), c.error == BEVEL_OK ? 0 : -1);
    EXPECT_EQ(BevelGetError(), c.error);
}

INSTANTIATE_TEST_SUITE_P(Headers, HeaderCheck, testing::ValuesIn(kHeaderCases),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique: "top-down" becomes "top_down". Two rows that differ only
                             // in punctuation would clash.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(SetTarget, ReadsOnlyTheFourFieldsAtTheirOffsetsWhateverTheAlignment) {
    // 40 bytes of noise at an odd address, with only the four fields valid.
    std::vector<uint8_t> raw(41, 0xEE);
    // One spare byte in the 41 leaves room for 40 header bytes starting at the odd address.
    uint8_t* header = raw.data() + 1;
    const int32_t width = 3, height = 2;
    const uint16_t planes = 1, bits = 32;
    // Copied bytewise, since an int32_t store through this misaligned address would be undefined
    // behaviour.
    std::memcpy(header + 4, &width, 4);
    std::memcpy(header + 8, &height, 4);
    std::memcpy(header + 12, &planes, 2);
    std::memcpy(header + 14, &bits, 2);
    std::vector<uint8_t> pixels(width * height * 4, 0xFF);
    BevelClearError();
    ASSERT_EQ(BevelSetTarget(reinterpret_cast<const BevelBitmapInfoHeader*>(header), pixels.data(),
                             0, 0, 0),
              0);
    const int32_t quad[8] = {0, 0, fx(3), 0, fx(3), fx(2), 0, fx(2)};
    EXPECT_EQ(BevelFillQuad(quad, 1, 0), 0);
    // Exactly the 3 x 2 pixels: the width came from offset 4, the height from 8.
    for (int i = 0; i < width * height; ++i) EXPECT_NE(pixels[i * 4 + 3], 0xFF) << i;
}

// The last row decides the order: its 24-bit header alone would give BEVEL_ERR_BAD_BITMAP, so the
// null pointer code shows that the pixels were tested before the header's content.
TEST(SetTarget, NullPointersFailWithSixAndPixelsAreTestedFirst) {
    uint8_t pixel[4] = {};
    const BevelBitmapInfoHeader good = makeHeader(1, 1);
    const BevelBitmapInfoHeader bad = makeHeader(1, 1, 1, 24);
    struct Case {
        const BevelBitmapInfoHeader* header;
        void* pixels;
    } cases[] = {{nullptr, nullptr}, {&good, nullptr}, {nullptr, pixel}, {&bad, nullptr}};
    for (const Case& c : cases) {
        BevelClearError();
        EXPECT_EQ(BevelSetTarget(c.header, c.pixels, 0, 0, 0), -1);
        EXPECT_EQ(BevelGetError(), BEVEL_ERR_NULL_POINTER);
    }
}

TEST(SetTarget, FillWithNullPointsFailsWithSix) {
    Canvas canvas(2, 2);
    // Without a bound target the fills would fail with BEVEL_ERR_NOT_SET_UP before looking at the
    // points.
    ASSERT_EQ(canvas.bind(), 0);
    BevelClearError();
    EXPECT_EQ(BevelFillQuad(nullptr, 1, 0), -1);
    EXPECT_EQ(BevelGetError(), BEVEL_ERR_NULL_POINTER);
    BevelClearError();
    EXPECT_EQ(BevelFillTriangle(nullptr, 1, 0), -1);
    EXPECT_EQ(BevelGetError(), BEVEL_ERR_NULL_POINTER);
}

TEST(SetTarget, VersionIsOnePointZero) { EXPECT_EQ(BevelGetVersion(), 0x10000); }

TEST(ErrorCode, StaysThroughSuccessesUntilClearedOrOverwritten) {
    Canvas canvas(4, 4);
    ASSERT_EQ(canvas.bind(), 0);
    BevelClearError();
    EXPECT_EQ(BevelSetTarget(nullptr, nullptr, 0, 0, 0), -1);
    EXPECT_EQ(BevelGetError(), BEVEL_ERR_NULL_POINTER);

    // Successful calls of every kind leave it.
    EXPECT_EQ(canvas.bind(), 0);
    EXPECT_EQ(fillQuad({0, 0, 4, 0, 4, 4, 0, 4}), 0);
    EXPECT_EQ(fillTriangle({0, 0, 4, 0, 0, 4}), 0);
    EXPECT_EQ(fillQuad({1, 1, 1, 1, 1, 1, 1, 1}), 0);  // degenerate
    EXPECT_EQ(BevelGetVersion(), 0x10000);
    EXPECT_EQ(BevelGetError(), BEVEL_ERR_NULL_POINTER);

    // Another failure overwrites it; clearing resets it.
    const BevelBitmapInfoHeader bad = makeHeader(4, 4, 2, 32);
    // The pixels are valid here and two planes are the sole fault, so the code must change from
    // null pointer to bad bitmap.
    EXPECT_EQ(BevelSetTarget(&bad, canvas.pixel(0, 0), 0, 0, 0), -1);
    EXPECT_EQ(BevelGetError(), BEVEL_ERR_BAD_BITMAP);
    EXPECT_EQ(BevelClearError(), 0);
    EXPECT_EQ(BevelGetError(), BEVEL_OK);
}

// A band style under a slanted light: a failed set-up must keep all three.
std::vector<uint8_t> renderBandFacet(Canvas& canvas) {
    EXPECT_EQ(fillQuad({0, 0, 8, 0, 8, 8, 0, 8}, 0.6, -0.8), 0);
    return canvas.bytes();
}

TEST(SetTarget, FailedSetUpLeavesBindingStyleAndLightUntouched) {
    Canvas expected(8, 8);
    ASSERT_EQ(expected.bind(STYLE_BANDS_HALF, 135, 30), 0);
    // Rendered before the next bind, because there is one current target and binding another
    // canvas replaces this one.
    const std::vector<uint8_t> reference = renderBandFacet(expected);

    Canvas bound(8, 8), other(8, 8);
    ASSERT_EQ(bound.bind(STYLE_BANDS_HALF, 135, 30), 0);
    const BevelBitmapInfoHeader tooWide = makeHeader(16385, 8);
    // Both refused calls pass other pixels, another style and a zero light, so any argument stored
    // before the refusal would alter the picture or mark the other canvas. Do not rebind before
    // the render below, or the check proves nothing.
    EXPECT_EQ(BevelSetTarget(&tooWide, other.pixel(0, 0), STYLE_ARC, 0, 0), -1);
    EXPECT_EQ(BevelSetTarget(nullptr, other.pixel(0, 0), STYLE_ARC, 0, 0), -1);
    EXPECT_EQ(renderBandFacet(bound), reference);
    EXPECT_EQ(other.countWritten(), 0);
}

TEST(SetTarget, StylesOutsideTheRangeActAsStylePlane) {
    Canvas plane(8, 8);
    ASSERT_EQ(plane.bind(STYLE_PLANE, 135, 30), 0);
    const std::vector<uint8_t> reference = renderBandFacet(plane);
    for (int32_t style : {15, 255, -1, INT32_MIN}) {
        Canvas canvas(8, 8);
        // An unknown style is not an error: set-up still returns 0.
        ASSERT_EQ(canvas.bind(style, 135, 30), 0);
        EXPECT_EQ(renderBandFacet(canvas), reference) << style;
    }
}

TEST(SetTarget, RowsBeyond32767CannotBeReached) {
    Canvas canvas(1, 40000);
    ASSERT_EQ(canvas.bind(), 0);
    const int32_t bottom = INT32_MAX;  // the lowest Fixed16 coordinate
    // INT32_MAX is 32767 + 65535/65536, just past the centre of row 32767, so that row is still
    // filled. Row 32768 would need 32768 * 65536 = 2^31, which no int32_t holds.
    const int32_t quad[8] = {0, fx(32760), fx(1), fx(32760), fx(1), bottom, 0, bottom};
    EXPECT_EQ(BevelFillQuad(quad, 0, 1), 0);
    for (int y = 32750; y < 32800; ++y)
        EXPECT_EQ(canvas.written(0, y), y >= 32760 && y <= 32767) << y;
}

}  // namespace
