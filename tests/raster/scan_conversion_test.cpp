#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/edge_builder.h"
#include "raster/target.h"
#include "support/canvas.h"

using namespace bevel_test;
using bevel::EdgeRecord;
using bevel::FacetPoint;

namespace {

std::vector<std::string> rows(Canvas& canvas) {
    std::vector<std::string> out;
    for (int y = 0; y < canvas.height(); ++y) out.push_back(canvas.rowPattern(y));
    return out;
}

// --- edge records ----------------------------------------------------------

struct SideCase {
    const char* name;
    FacetPoint a, b;
    bool kept;
    EdgeRecord record;  // {x, slope, yStart, yEnd}
};

const SideCase kSides[] = {
    // dy of 10 units and dx of 6 pixels: the step does not fit, slope = dx.
    {"steep right", {fx(1), fx(3.5) - 5}, {fx(7), fx(3.5) + 5}, true, {fx(1) + 30, fx(6), 3, 3}},
    {"steep left", {fx(7), fx(3.5) - 5}, {fx(1), fx(3.5) + 5}, true, {fx(7) - 30, -fx(6), 3, 3}},
    // Listed bottom first: the points are swapped.
    {"from below", {fx(10), fx(10)}, {0, fx(-10)}, true, {16384, 32768, -10, 9}},
    {"top on a row centre", {0, fx(2.5)}, {0, fx(8)}, true, {0, 0, 3, 7}},
    {"bottom on a row centre", {0, fx(1)}, {fx(2), fx(5.5)}, true, {14564, 29127, 1, 5}},
    {"horizontal", {0, fx(3)}, {fx(5), fx(3)}, false, {}},
    {"between two centres", {0, fx(3.6)}, {fx(1), fx(4.4)}, false, {}},
    {"zero length", {fx(2), fx(2)}, {fx(2), fx(2)}, false, {}},
    {"above the target", {0, fx(-5)}, {fx(3), -1}, false, {}},
    {"below the target", {0, fx(20)}, {fx(3), fx(30)}, false, {}},
    // Corners more than 32767 rows apart: dy is read as unsigned.
    {"tall", {0, INT32_MIN}, {fx(1), INT32_MAX}, true, {1, 1, -32768, 32767}},
};

TEST(EdgeBuilder, SideRecordsFollowTheRowCentreRule) {
    const bevel::TargetBinding target = bevel::makeTargetBinding(nullptr, 16, 16);
    for (const SideCase& c : kSides) {
        // The triangle (a, b, b) has the side twice, once in each direction,
        // and a zero-length side between.
        const FacetPoint points[3] = {c.a, c.b, c.b};
        bevel::FacetEdges edges{};
        bevel::buildFacetEdges(bevel::FacetShape::Triangle, points, target, edges);
        ASSERT_EQ(edges.count, c.kept ? 2 : 0) << c.name;
        for (int i = 0; i < edges.count; ++i) {
            const EdgeRecord& e = edges.records[i];
            EXPECT_EQ(e.slope, c.record.slope) << c.name;
            EXPECT_EQ(e.yStart, c.record.yStart) << c.name;
            EXPECT_EQ(e.yEnd, c.record.yEnd) << c.name;
            EXPECT_EQ(e.x, c.record.x) << c.name;
        }
    }
}

TEST(EdgeBuilder, SlopeTakesTheWholeRunWhenTheStepOverflows) {
    struct Case {
        int32_t dx;
        uint32_t dy;
        int32_t slope;
    } cases[] = {
        {fx(6), 0, fx(6)},        // horizontal
        {fx(10), fx(20), 32768},  // ordinary
        {-fx(10), fx(20), -32768},
        {32767, 1, 32767 * 65536},  // just fits: 2^31 - 65536
        {32768, 1, 32768},          // q = 2^31: slope = dx
        {-32768, 1, -32768},
        {INT32_MIN, 0x80000000u, -65536},  // |dx| = 2^31 read as unsigned
        {fx(1), 0xFFFFFFFFu, 1},           // dy beyond 2^31 - 1
    };
    for (const Case& c : cases) {
        const FacetPoint top{0, INT32_MIN};
        const FacetPoint bottom{static_cast<int32_t>(static_cast<uint32_t>(c.dx)),
                                static_cast<int32_t>(static_cast<uint32_t>(INT32_MIN) + c.dy)};
        EXPECT_EQ(bevel::edgeSlope(top, bottom), c.slope) << c.dx << " / " << c.dy;
    }
}

TEST(EdgeBuilder, BoxGrowsByDroppedSidesTooAndRoundsHalfUp) {
    const bevel::TargetBinding target = bevel::makeTargetBinding(nullptr, 100, 100);
    // The horizontal side (1.5, 3) - (9.5, 3) is dropped but still widens the box.
    const FacetPoint points[3] = {{fx(1.5), fx(3)}, {fx(9.5), fx(3)}, {fx(5), fx(7.49)}};
    bevel::FacetEdges edges{};
    bevel::buildFacetEdges(bevel::FacetShape::Triangle, points, target, edges);
    EXPECT_EQ(edges.count, 2);
    ASSERT_TRUE(bevel::roundAndClipBox(edges.box, target));
    EXPECT_EQ(edges.box.xMin, 2);
    EXPECT_EQ(edges.box.xMax, 10);
    EXPECT_EQ(edges.box.yMin, 3);
    EXPECT_EQ(edges.box.yMax, 7);
}

// --- coverage --------------------------------------------------------------

// Whole targets after one quad, row by row.
struct CoverageCase {
    const char* what;
    std::initializer_list<double> quad;
    std::vector<std::string> rows;
};

const CoverageCase kCoverageCases[] = {
    // Top side at 1.5 (row 1's centre: not covered), bottom side at 5.5 (covered).
    {"rows: top above, bottom at or below their centre",
     {0, 1.5, 6, 1.5, 6, 5.5, 0, 5.5},
     {"......", "......", "######", "######", "######", "######", "......", "......"}},
    {"columns: the same centre rule", {1.5, 0, 4.5, 0, 4.5, 1, 1.5, 1}, {"..###.."}},
    {"bow tie: the even-odd interior",
     {0, 0, 8, 0, 0, 8, 8, 8},
     {".#######", "..#####.", "...###..", "....#...", "....#...", "...###..", "..#####.",
      ".#######"}},
};

TEST(Coverage, PixelsAreCoveredWhenTheirCentreLiesInside) {
    for (const CoverageCase& c : kCoverageCases) {
        Canvas canvas(static_cast<int32_t>(c.rows[0].size()), static_cast<int32_t>(c.rows.size()));
        ASSERT_EQ(canvas.bind(), 0);
        ASSERT_EQ(fillQuad(c.quad), 0) << c.what;
        EXPECT_EQ(rows(canvas), c.rows) << c.what;
    }
}

TEST(Coverage, TriangleApexOnARowCentreCoversNothingInThatRow) {
    Canvas canvas(9, 8);
    ASSERT_EQ(canvas.bind(), 0);
    // Apex up at y = 2.5, base at 6; then apex down at 5.5.
    ASSERT_EQ(fillTriangle({4.5, 2.5, 0.5, 6, 8.5, 6}), 0);
    EXPECT_EQ(canvas.rowPattern(2), ".........");
    EXPECT_NE(canvas.rowPattern(3), ".........");
    canvas.clear();
    ASSERT_EQ(fillTriangle({0.5, 1.5, 8.5, 1.5, 4.5, 5.5}), 0);
    EXPECT_EQ(canvas.rowPattern(4), "....##...");
    EXPECT_EQ(canvas.rowPattern(5), ".........");  // xs = xe at the apex
}

TEST(Coverage, QuadsSharingASideCoverEachCentreExactlyOnce) {
    // A slanted shared side, and a vertical one through column 3's centre.
    struct Pair {
        std::initializer_list<double> left, right, whole;
    } pairs[] = {
        {{1, 0, 5, 0, 3, 8, 1, 8}, {5, 0, 9, 0, 9, 8, 3, 8}, {1, 0, 9, 0, 9, 8, 1, 8}},
        {{1, 0, 3.5, 0, 3.5, 8, 1, 8}, {3.5, 0, 7, 0, 7, 8, 3.5, 8}, {1, 0, 7, 0, 7, 8, 1, 8}},
    };
    for (const Pair& p : pairs) {
        Canvas left(10, 8), right(10, 8), whole(10, 8);
        ASSERT_EQ(left.bind(), 0);
        ASSERT_EQ(fillQuad(p.left), 0);
        ASSERT_EQ(right.bind(), 0);
        ASSERT_EQ(fillQuad(p.right), 0);
        ASSERT_EQ(whole.bind(), 0);
        ASSERT_EQ(fillQuad(p.whole), 0);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                EXPECT_FALSE(left.written(x, y) && right.written(x, y)) << x << "," << y;
                EXPECT_EQ(left.written(x, y) || right.written(x, y), whole.written(x, y))
                    << x << "," << y;
            }
        }
    }
    // The centre on the shared vertical side belongs to the quad on its left.
    Canvas left(10, 1);
    ASSERT_EQ(left.bind(), 0);
    ASSERT_EQ(fillQuad({1, 0, 3.5, 0, 3.5, 1, 1, 1}), 0);
    EXPECT_EQ(left.rowPattern(0), ".###......");
}

TEST(Coverage, FacetsAreCutAtColumnZeroAndAtWidth) {
    Canvas canvas(8, 2);
    ASSERT_EQ(canvas.bind(), 0);
    ASSERT_EQ(fillQuad({-3, 0, 3, 0, 3, 1, -3, 1}), 0);
    ASSERT_EQ(fillQuad({5, 1, 12, 1, 12, 2, 5, 2}), 0);
    EXPECT_EQ(canvas.rowPattern(0), "###.....");
    EXPECT_EQ(canvas.rowPattern(1), ".....###");
    // Wholly right of the target, and wholly left: nothing, no error.
    BevelClearError();
    EXPECT_EQ(fillQuad({8, 0, 12, 0, 12, 2, 8, 2}), 0);
    EXPECT_EQ(fillQuad({-5, 0, 0, 0, 0, 2, -5, 2}), 0);
    EXPECT_EQ(canvas.countWritten(), 6);
    EXPECT_EQ(BevelGetError(), BEVEL_OK);
}

TEST(Coverage, FacetsWhollyAboveOrBelowTheTargetWriteNothing) {
    Canvas canvas(8, 8);
    ASSERT_EQ(canvas.bind(), 0);
    BevelClearError();
    EXPECT_EQ(fillQuad({0, -9, 8, -9, 8, -0.01, 0, -0.01}), 0);
    EXPECT_EQ(fillQuad({0, 8, 8, 8, 8, 20, 0, 20}), 0);
    EXPECT_EQ(fillTriangle({0, -3, 8, -1, 4, -2}), 0);
    EXPECT_EQ(canvas.countWritten(), 0);
    EXPECT_EQ(BevelGetError(), BEVEL_OK);
}

TEST(Coverage, FacetStartingAboveRowZeroIsCaughtUp) {
    Canvas canvas(16, 3);
    ASSERT_EQ(canvas.bind(), 0);
    // Left side from (0, -10) to (10, 10): x = 5.25 at row 0's centre.
    ASSERT_EQ(fillQuad({0, -10, 12, -10, 12, 10, 10, 10}), 0);
    EXPECT_EQ(canvas.rowPattern(0), ".....#######....");
    EXPECT_EQ(canvas.rowPattern(1), "......######....");
    EXPECT_EQ(canvas.rowPattern(2), "......######....");
}

TEST(Coverage, BoxRoundingToZeroWidthWritesNothing) {
    Canvas canvas(8, 8);
    ASSERT_EQ(canvas.bind(), 0);
    ASSERT_EQ(fillQuad({2.6, 1, 3.4, 1, 3.4, 6, 2.6, 6}), 0);
    EXPECT_EQ(canvas.countWritten(), 0);
}

}  // namespace
