/*
 * Checks the linear field that gives a point of a facet its position between the outer and the
 * inner line. The geometry tests build a FacetGradient directly and then either evaluate it in
 * doubles or compare its coefficients. The degenerate cases and the last test also draw through
 * the public fill calls, which need a bound Canvas, to show what the field does to pixels.
 */
#include "raster/facet_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/canvas.h"

using namespace bevel_test;
using bevel::FacetGradient;
using bevel::FacetPoint;
using bevel::FacetShape;

namespace {

constexpr double kInnerLine = 1024.0 * 4294967296.0;  // Position32 of the inner line

FacetPoint pt(double x, double y) { return {fx(x), fx(y)}; }

// Uses the unrounded gx and gy, which are per 1/65536 pixel, so the rounding in stepX and stepY
// does not show here.
double positionAt(const FacetGradient& g, FacetPoint p) {
    return g.gx * (p.x - g.ref.x) + g.gy * (p.y - g.ref.y);
}

struct DegenerateCase {
    const char* name;
    FacetShape shape;
    // Triangles list three points; the fourth is then zero-initialised, so the test can copy four
    // points for either shape.
    FacetPoint points[4];
};

// Quads are degenerate by P0, P1 and P2 alone: in the last case P3 = (0, 7) lies well off the line
// and still does not rescue the facet.
const DegenerateCase kDegenerate[] = {
    {"triangle P1 = P2", FacetShape::Triangle, {pt(0, 0), pt(5, 5), pt(5, 5)}},
    {"triangle P0 = P1", FacetShape::Triangle, {pt(5, 5), pt(5, 5), pt(0, 9)}},
    {"triangle on one line", FacetShape::Triangle, {pt(0, 0), pt(2, 1), pt(6, 3)}},
    {"quad P1 = P0", FacetShape::Quad, {pt(1, 1), pt(1, 1), pt(6, 6), pt(0, 6)}},
    {"quad P2 = P0", FacetShape::Quad, {pt(1, 1), pt(6, 1), pt(1, 1), pt(0, 6)}},
    {"quad P2 on line P0-P1", FacetShape::Quad, {pt(1, 1), pt(3, 1), pt(7, 1), pt(0, 6)}},
    {"quad P2 on line, P3 far", FacetShape::Quad, {pt(0, 0), pt(2, 2), pt(5, 5), pt(0, 7)}},
};

TEST(FacetGeometry, DegenerateFacetsSucceedAndWriteNothing) {
    Canvas canvas(10, 10);
    ASSERT_EQ(canvas.bind(), 0);
    // The error is sticky, so clearing it here ties the final BEVEL_OK to these fills.
    BevelClearError();
    for (const DegenerateCase& c : kDegenerate) {
        FacetGradient g{};
        EXPECT_FALSE(bevel::buildFacetGradient(c.shape, c.points, g)) << c.name;
        int32_t raw[8];
        for (int i = 0; i < 4; ++i) {
            raw[2 * i] = c.points[i].x;
            raw[2 * i + 1] = c.points[i].y;
        }
        const int32_t result = c.shape == FacetShape::Triangle ? BevelFillTriangle(raw, 1, 0)
                                                               : BevelFillQuad(raw, 1, 0);
        EXPECT_EQ(result, 0) << c.name;
    }
    EXPECT_EQ(canvas.countWritten(), 0);
    EXPECT_EQ(BevelGetError(), BEVEL_OK);
}

TEST(FacetGeometry, TrianglePositionIsZeroAtItsOuterPointAndFullAtItsInnerSide) {
    const FacetPoint p[3] = {pt(1.25, 2), pt(10, 4.5), pt(3, 9)};
    FacetGradient g{};
    ASSERT_TRUE(bevel::buildFacetGradient(FacetShape::Triangle, p, g));
    EXPECT_EQ(positionAt(g, p[0]), 0.0);
    EXPECT_NEAR(positionAt(g, p[1]) / kInnerLine, 1.0, 1e-12);
    EXPECT_NEAR(positionAt(g, p[2]) / kInnerLine, 1.0, 1e-12);
}

TEST(FacetGeometry, QuadPositionIsZeroAlongItsOuterSideAndFullAtP2) {
    // P3 is deliberately not checked: it need not lie on the inner line. Here the field there is
    // 36/30 of the full width, about position 1229.
    const FacetPoint p[4] = {pt(2, 1), pt(9, 3), pt(8, 7), pt(1.5, 6)};
    FacetGradient g{};
    ASSERT_TRUE(bevel::buildFacetGradient(FacetShape::Quad, p, g));
    EXPECT_NEAR(positionAt(g, p[1]), 0.0, 1e-3);
    EXPECT_NEAR(positionAt(g, pt(5.5, 2)), 0.0, 1e-3);  // midway along P0-P1
    EXPECT_NEAR(positionAt(g, p[2]) / kInnerLine, 1.0, 1e-12);
    // Beyond the outer line the field is negative.
    EXPECT_LT(positionAt(g, pt(5.5, 0)), 0.0);
}

TEST(FacetGeometry, ReversedListingOfTheSameQuadGivesTheSameField) {
    const FacetPoint forward[4] = {pt(0, 0), pt(8, 2), pt(7, 6), pt(-1, 4)};
    // P3 = P2 - (P1 - P0) lies on the inner line, so P1, P0, P3, P2 is the same facet.
    const FacetPoint reversed[4] = {forward[1], forward[0], forward[3], forward[2]};
    FacetGradient a{}, b{};
    ASSERT_TRUE(bevel::buildFacetGradient(FacetShape::Quad, forward, a));
    ASSERT_TRUE(bevel::buildFacetGradient(FacetShape::Quad, reversed, b));
    // Swapping P0 and P1 turns the determinant from 34 to -34 in square pixels; the field stays
    // the same because its numerators change sign too.
    EXPECT_EQ(a.det, -b.det);
    for (FacetPoint q : {pt(3, 3), pt(0.5, 1.5), pt(7, 5)}) {
        // The tolerance comes to 1.024 units of Position32, not thousandths of a position.
        EXPECT_NEAR(positionAt(a, q), positionAt(b, q), 1e-3 * kInnerLine / 4294967296.0);
    }
}

TEST(FacetGeometry, QuadAlongXGrowsBy102Point4PerRow) {
    const FacetPoint p[4] = {pt(0, 0), pt(100, 0), pt(100, 10), pt(0, 10)};
    FacetGradient g{};
    ASSERT_TRUE(bevel::buildFacetGradient(FacetShape::Quad, p, g));
    EXPECT_EQ(g.gx, 0.0);
    EXPECT_EQ(g.gy, 4398046511104.0 / (10 * 65536));
    EXPECT_EQ(g.stepX, 0);
    // stepY is per whole row, so it is gy x 65536: 439804651110.4, which loses 0.4 to rounding.
    EXPECT_EQ(g.stepY, 439804651110);  // round(1024 x 2^32 / 10)
}

TEST(FacetGeometry, RowsAccumulateStepYFromTheRoundedRowStart) {
    // Row 0 starts at round(51.2 x 2^32); each row adds the rounded stepY, so
    // the rounding error grows: row 2 reads 255, not 256.
    Canvas canvas(3, 12);
    ASSERT_EQ(canvas.bind(), 0);
    ASSERT_EQ(fillQuad({0, 0, 100, 0, 100, 10, 0, 10}), 0);
    // Row 2 holds 219902325555 + 2 x 439804651110 = 256 x 2^32 - 1, which truncates to 255. Row 7
    // reads 767 instead of 768 the same way.
    const uint16_t expected[10] = {51, 153, 255, 358, 460, 563, 665, 767, 870, 972};
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.word(x, y), expected[y]) << x << "," << y;
    }
    // Row 10 is inside the 12-row canvas, but its centre at 10.5 is past the facet's bottom side
    // at 10.
    EXPECT_FALSE(canvas.written(0, 10));
}

}  // namespace
