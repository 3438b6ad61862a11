// Flattening of curves and the SVG path data reader.
#include "bevelhost/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bevelhost/error.h"
#include "geometry/fixed_point.h"
#include "host_support.h"

namespace {

using bevelhost::Contour;
using bevelhost::Point;

double distanceToPolyline(Point p, const Contour& c) {
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        best = std::min(best, hosttest::distanceToSegment(p, c[i], c[i + 1]));
    }
    return best;
}

Point cubicAt(Point a, Point b, Point c, Point d, double t) {
    const double s = 1.0 - t;
    return s * s * s * a + 3 * s * s * t * b + 3 * s * t * t * c + t * t * t * d;
}

Point quadAt(Point a, Point b, Point c, double t) {
    const double s = 1.0 - t;
    return s * s * a + 2 * s * t * b + t * t * c;
}

TEST(Flattening, CubicStaysWithinTolerance) {
    const Point a{0, 0}, b{300, -200}, c{-100, 400}, d{250, 220};
    for (double tolerance : {1.0, 0.1, 0.01}) {
        bevelhost::PathBuilder path(tolerance);
        path.moveTo(a);
        path.cubicTo(b, c, d);
        const Contour chords = path.finish().front();
        EXPECT_GT(chords.size(), 4u);
        for (int i = 0; i <= 2000; ++i) {
            ASSERT_LE(distanceToPolyline(cubicAt(a, b, c, d, i / 2000.0), chords), tolerance)
                << "t=" << i / 2000.0;
        }
    }
}

TEST(Flattening, QuadraticStaysWithinTolerance) {
    const Point a{0, 0}, b{120, 300}, c{240, 0};
    bevelhost::PathBuilder path(0.05);
    path.moveTo(a);
    path.quadTo(b, c);
    const Contour chords = path.finish().front();
    for (int i = 0; i <= 2000; ++i) {
        ASSERT_LE(distanceToPolyline(quadAt(a, b, c, i / 2000.0), chords), 0.05);
    }
}

// Curves whose turn is uneven: an S (an inflection), a cusp, a quadratic
// with a tight apex, a control point on its end, an ellipse ten times as
// wide as high.  Neighbouring chords turn by at most kMaxFacetTurn, except
// where a chord is within twice the shortest chord that the turn splits.
struct TurnCase {
    const char* name;
    const char* path;
};

TEST(Flattening, NeighbouringChordsTurnByAtMostTheFacetBound) {
    const TurnCase cases[] = {
        {"S", "M 0 0 C 400 0 -200 300 200 300"},
        {"cusp", "M 0 0 C 300 200 0 200 300 0"},
        {"tight apex", "M 0 0 Q 150 2000 300 0"},
        {"control on its end", "M 0 0 C 0 0 300 0 300 300"},
        {"flat ellipse", "M 0 0 A 500 50 0 0 1 1000 0"},
        {"two curves meeting smoothly", "M 0 0 Q 100 100 200 0 Q 300 -100 400 0"},
    };
    constexpr double kTolerance = 0.1;
    const double shortest = bevelhost::kShortestTurnChord * kTolerance;
    for (const TurnCase& c : cases) {
        const Contour chords = bevelhost::parseSvgPath(c.path, kTolerance).front();
        ASSERT_GT(chords.size(), 3u) << c.name;
        double worst = 0.0;
        for (size_t i = 1; i + 1 < chords.size(); ++i) {
            const Point u = chords[i] - chords[i - 1], v = chords[i + 1] - chords[i];
            if (std::hypot(u.x, u.y) < 2.0 * shortest || std::hypot(v.x, v.y) < 2.0 * shortest) {
                continue;
            }
            worst = std::max(worst, std::abs(std::atan2(cross(u, v), dot(u, v))));
        }
        EXPECT_LE(worst, bevelhost::kMaxFacetTurn * 1.05) << c.name;
    }
}

TEST(Flattening, StraightCurveIsOneChord) {
    EXPECT_EQ(bevelhost::cubicSteps({0, 0}, {1, 1}, {2, 2}, {3, 3}, 0.1), 1);
    EXPECT_EQ(bevelhost::quadraticSteps({0, 0}, {5, 0}, {10, 0}, 0.1), 1);
}

struct PathCase {
    const char* data;
    std::vector<Contour> contours;
};

class SvgPath : public testing::TestWithParam<PathCase> {};

TEST_P(SvgPath, ReadsPoints) {
    const auto got = bevelhost::parseSvgPath(GetParam().data);
    const auto& want = GetParam().contours;
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(got[i].size(), want[i].size()) << "contour " << i;
        for (size_t j = 0; j < want[i].size(); ++j) {
            EXPECT_DOUBLE_EQ(got[i][j].x, want[i][j].x) << i << "," << j;
            EXPECT_DOUBLE_EQ(got[i][j].y, want[i][j].y) << i << "," << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SvgPath,
    testing::Values(PathCase{"M0 0 L10 0 10 10 Z", {{{0, 0}, {10, 0}, {10, 10}}}},
                    PathCase{"m 5 5 h 10 v 10 h -10 z", {{{5, 5}, {15, 5}, {15, 15}, {5, 15}}}},
                    PathCase{"M1,2 3,4 5-6",
                             {{{1, 2}, {3, 4}, {5, -6}}}},  // repeated M pairs are lines
                    PathCase{"M0-1.5.5 1e1", {{{0, -1.5}, {0.5, 10}}}},  // the number grammar
                    PathCase{"M0 0H4V4ZM10 10 l2 0 0 2z",
                             {{{0, 0}, {4, 0}, {4, 4}}, {{10, 10}, {12, 10}, {12, 12}}}},
                    // Collinear control points: curves that flatten to their end points.
                    PathCase{"M0 0 C1 0 2 0 3 0 S 5 0 6 0 Q 6 3 6 6 T 6 12 Z",
                             {{{0, 0}, {3, 0}, {6, 0}, {6, 6}, {6, 12}}}}));

TEST(SvgPath, ReportsErrors) {
    for (const char* bad : {"L 0 0", "M 0 0 A 1 1 0 0 0 5", "M 0 0 L 1", "M 1e999 0 L 1 1",
                            "M 0 0 X 1 1", "M 0 0 L 1 1 L . 2"}) {
        EXPECT_THROW(bevelhost::parseSvgPath(bad), bevelhost::Error) << bad;
    }
    try {
        bevelhost::parseSvgPath("M 0 0 L 5 5 A 1 1 0 2 0 5 5");
        FAIL();
    } catch (const bevelhost::Error& e) {
        EXPECT_STREQ(e.what(), "path data at character 21: expected an arc flag, 0 or 1");
    }
}

// Arcs against the circle or ellipse they lie on, worked out by hand: every
// point on it, every chord within the tolerance, and the side SVG's flags
// choose.
// The subpaths a stroke follows: open or closed as the data ends them,
// and a point that a segment or a closepath follows kept for its dot,
// while the fill's contours stay as they were.
TEST(SvgPath, SubpathsKeepTheirEndsForStrokes) {
    const char* data = "M 0 0 L 10 0 L 10 10 Z L 0 10 M 20 20 M 30 30 L 40 30 M 5 5 Z M 7 7 L 7 7";
    const std::vector<bevelhost::Subpath> s = bevelhost::parseSvgSubpaths(data);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_TRUE(s[0].closed);
    EXPECT_EQ(s[0].points.size(), 3u);
    // After the closepath the next segment starts again at the subpath's start.
    EXPECT_FALSE(s[1].closed);
    ASSERT_EQ(s[1].points.size(), 2u);
    EXPECT_EQ(s[1].points[0].x, 0.0);
    EXPECT_EQ(s[1].points[1].y, 10.0);
    // The lone moveto to (20, 20) draws nothing.
    EXPECT_EQ(s[2].points[0].x, 30.0);
    EXPECT_FALSE(s[2].closed);
    EXPECT_TRUE(s[3].closed);
    ASSERT_EQ(s[3].points.size(), 1u);
    EXPECT_EQ(s[4].points.size(), 2u);
    // The fill: every subpath of two points or more.
    EXPECT_EQ(bevelhost::parseSvgPath(data).size(), 4u);
}

TEST(SvgArc, FollowsTheEllipseTheFlagsChoose) {
    const struct {
        const char* data;
        Point centre;
        double rx, ry;
        Point side;  // the arc's points lie on this side of its chord through (0, 0)
    } cases[] = {
        // Half circles from (0, 0) to (20, 0): sweep 1 runs through
        // increasing angles, clockwise on a y-down canvas, so over the top.
        {"M0 0 A10 10 0 0 1 20 0", {10, 0}, 10, 10, {0, -1}},
        {"M0 0 A10 10 0 0 0 20 0", {10, 0}, 10, 10, {0, 1}},
        // Radii too small to reach: enlarged to the half circle.
        {"M0 0 A2 2 0 0 1 20 0", {10, 0}, 10, 10, {0, -1}},
        // Compact flags, relative end point.
        {"M0 0 a10 10 0 0120 0", {10, 0}, 10, 10, {0, -1}},
        // A half ellipse, twice as wide as high.
        {"M0 0 A20 10 0 0 1 40 0", {20, 0}, 20, 10, {0, -1}},
        // The same ellipse turned a quarter: tall, the chord now vertical.
        {"M0 0 A20 10 90 0 1 0 40", {0, 20}, 10, 20, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const auto contours = bevelhost::parseSvgPath(c.data, 0.05);
        ASSERT_EQ(contours.size(), 1u);
        const Contour& arc = contours[0];
        ASSERT_GT(arc.size(), 8u);
        for (Point p : arc) {
            const double dx = (p.x - c.centre.x) / c.rx, dy = (p.y - c.centre.y) / c.ry;
            EXPECT_NEAR(dx * dx + dy * dy, 1.0, 1e-9);
            EXPECT_GE(dot(p, c.side), -1e-9);
        }
        for (size_t i = 1; i < arc.size(); ++i) {
            const Point mid = 0.5 * (arc[i - 1] + arc[i]);
            const double dx = (mid.x - c.centre.x) / c.rx, dy = (mid.y - c.centre.y) / c.ry;
            EXPECT_LT((1.0 - std::hypot(dx, dy)) * std::max(c.rx, c.ry), 0.05 + 1e-9);
        }
    }
    // The large-arc flag takes the long way round a quarter chord.
    const auto longWay = bevelhost::parseSvgPath("M10 0 A10 10 0 1 1 0 10", 0.05)[0];
    const auto shortWay = bevelhost::parseSvgPath("M10 0 A10 10 0 0 1 0 10", 0.05)[0];
    EXPECT_GT(longWay.size(), 2 * shortWay.size());
    for (Point p : shortWay) EXPECT_GE(p.x + p.y, 10.0 - 1e-9);  // beyond the chord, round (0, 0)
    // A zero radius is a line; an arc to its own start is nothing.
    const auto line = bevelhost::parseSvgPath("M0 0 A0 5 0 0 1 10 0 L 5 5 A 3 3 0 0 1 5 5");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].size(), 3u);
}

// Round half up: floor(v * 65536 + 1/2).
TEST(Fixed16, RoundsHalfUp) {
    const struct {
        double pixels;
        int32_t fixed;
    } cases[] = {
        {0.0, 0},
        {1.0, 65536},
        {0.5 / 65536, 1},   // a half unit goes up
        {-0.5 / 65536, 0},  // also below zero
        {-1.5 / 65536, -1},
        {-1.25, -81920},
        {3.0 - 0.5 / 65536, 196608},
        {0.49 / 65536, 0},
        {16383.0, 16383 * 65536},
        {-16383.0, -16383 * 65536},
    };
    for (const auto& c : cases) EXPECT_EQ(bevelhost::toFixed16(c.pixels), c.fixed) << c.pixels;
}

TEST(Fixed16, RejectsNonFiniteAndOutOfRange) {
    for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL, 16383.001, -16384.0, 1e12}) {
        EXPECT_THROW(bevelhost::toFixed16(v), bevelhost::Error) << v;
    }
}

}  // namespace
