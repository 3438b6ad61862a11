// Facets whose corners lie 32768 pixels or more apart: their differences do
// not fit in 32 bits and are taken in 64, so they draw as drawn on paper.
#include <gtest/gtest.h>

#include <string>

#include "support/canvas.h"

using namespace bevel_test;

namespace {

constexpr int32_t F = 65536;

TEST(WideFacets, A40000RowQuadGetsItsTruePositions) {
    Canvas canvas(1, 40000);
    ASSERT_EQ(canvas.bind(), 0);
    const int32_t quad[8] = {0, -20000 * F, F, -20000 * F, F, 20000 * F, 0, 20000 * F};
    ASSERT_EQ(BevelFillQuad(quad, 0, 1), 0);
    EXPECT_EQ(canvas.word(0, 0), 512);
    EXPECT_EQ(canvas.word(0, 10000), 768);
    EXPECT_EQ(canvas.word(0, 19999), 1023);
    EXPECT_FALSE(canvas.written(0, 20000));
}

TEST(WideFacets, AQuadJustUnderTheLineIsDrawnAsBefore) {
    // 32767 pixels tall: every difference still fits in 32 bits.
    Canvas canvas(1, 40000);
    ASSERT_EQ(canvas.bind(), 0);
    const int32_t quad[8] = {0, -16000 * F, F, -16000 * F, F, 16767 * F, 0, 16767 * F};
    ASSERT_EQ(BevelFillQuad(quad, 0, 1), 0);
    EXPECT_EQ(canvas.word(0, 0), 500);
    EXPECT_EQ(canvas.word(0, 8000), 750);
    EXPECT_EQ(canvas.word(0, 16766), 1023);
    EXPECT_FALSE(canvas.written(0, 16767));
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
