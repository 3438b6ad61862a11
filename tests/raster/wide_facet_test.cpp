// Facets whose corners lie 32768 pixels or more apart: their differences do
// not fit in 32 bits and are taken in 64, so they draw as drawn on paper.
#include <gtest/gtest.h>

#include <string>

#include "support/canvas.h"

using namespace bevel_test;

namespace {

constexpr int32_t F = 65536;

// One column, position 0 at yTop and 1024 at yBottom: row y has position
// (y + 0.5 - yTop) x 1024 / (yBottom - yTop).
struct TallQuad {
    const char* what;
    int32_t yTop, yBottom;
    struct Row {
        int32_t y, word;
    } rows[3];
};

const TallQuad kTallQuads[] = {
    {"40000 rows: differences past 32 bits",
     -20000,
     20000,
     {{0, 512}, {10000, 768}, {19999, 1023}}},
    {"32767 rows: every difference still in 32 bits",
     -16000,
     16767,
     {{0, 500}, {8000, 750}, {16766, 1023}}},
};

TEST(WideFacets, TallQuadsGetTheirTruePositions) {
    for (const TallQuad& t : kTallQuads) {
        Canvas canvas(1, 40000);
        ASSERT_EQ(canvas.bind(), 0);
        const int32_t quad[8] = {0, t.yTop * F, F, t.yTop * F, F, t.yBottom * F, 0, t.yBottom * F};
        ASSERT_EQ(BevelFillQuad(quad, 0, 1), 0) << t.what;
        for (const TallQuad::Row& row : t.rows)
            EXPECT_EQ(canvas.word(0, row.y), row.word) << t.what;
        EXPECT_FALSE(canvas.written(0, t.yBottom)) << t.what;
    }
}

TEST(WideFacets, ASideAtTheRightEndOfTheRangeIsALiveEdge) {
    // x = 0x7FFFFFFF is an ordinary coordinate, not a finished edge.
    Canvas canvas(4, 5);
    ASSERT_EQ(canvas.bind(), 0);
    const int32_t quad[8] = {0, 0, INT32_MAX, 0, INT32_MAX, 4 * F, 0, 4 * F};
    BevelClearError();
    EXPECT_EQ(BevelFillQuad(quad, 0, 1), 0);
    EXPECT_EQ(BevelGetError(), BEVEL_OK);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(canvas.rowPattern(y), "####") << y;
    EXPECT_EQ(canvas.rowPattern(4), "....");
}

TEST(WideFacets, ASideSpanningTheWholeRangeSweepsAcrossTheTarget) {
    // B near the right end, C near the left end, three rows lower: the side
    // crosses the target's columns between rows 0 and 1.
    Canvas canvas(4, 4);
    ASSERT_EQ(canvas.bind(), 0);
    const int32_t bx = INT32_MAX - 32768 - 2 * F;
    const int32_t cx = INT32_MIN + 32768;
    const int32_t quad[8] = {0, 0, bx, 0, cx, 3 * F, 0, 3 * F};
    BevelClearError();
    EXPECT_EQ(BevelFillQuad(quad, 0, 1), 0);
    EXPECT_EQ(BevelGetError(), BEVEL_OK);
    EXPECT_EQ(canvas.rowPattern(0), "####");
    EXPECT_EQ(canvas.rowPattern(1), "....");
    EXPECT_EQ(canvas.rowPattern(2), "....");
}

TEST(WideFacets, AnEdgeFarPastTheRightEndStillClosesItsSpan) {
    // In row 7 the short side's x has run past 2^31 (about 54889 pixels): the
    // span reaches to the target's width.
    Canvas canvas(47, 13);
    ASSERT_EQ(canvas.bind(), 0);
    const int32_t triangle[6] = {-2146720438, 403852, 85551, 3239153, 2147131373, 520398};
    ASSERT_EQ(BevelFillTriangle(triangle, 1, 0), 0);
    EXPECT_EQ(canvas.rowPattern(6), std::string(47, '.'));
    EXPECT_EQ(canvas.rowPattern(7), std::string(47, '#'));
    EXPECT_EQ(canvas.word(0, 7), 517);
    EXPECT_EQ(canvas.word(0, 8), 529);
}

}  // namespace
