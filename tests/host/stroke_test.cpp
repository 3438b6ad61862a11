// Strokes as outlines, against a model of their own: a point lies in a
// round-joined, round-capped stroke exactly when its distance to the
// polyline is at most half the width; the other joins and caps by points
// whose side is known, and areas worked out by hand.
#include "geometry/stroke.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bevelhost/error.h"
#include "geometry/fill_rules.h"
#include "host_support.h"

namespace {

using bevelhost::Contour;
using bevelhost::FillRule;
using bevelhost::Point;
using bevelhost::Shape;
using bevelhost::StrokeCap;
using bevelhost::StrokeJoin;
using bevelhost::StrokeStyle;
using bevelhost::StrokeTransform;
using bevelhost::Subpath;

constexpr double kPi = 3.14159265358979323846;

bool painted(const std::vector<Contour>& polygons, Point p) {
    return bevelhost::windingNumber(Shape{polygons, FillRule::NonZero}, p) > 0;
}

// The painted area, overlaps counted once: the polygons resolved by the
// fill rules' library.
double paintedArea(const std::vector<Contour>& polygons) {
    double area = 0.0;
    for (const Contour& c : bevelhost::filledBoundary(Shape{polygons, FillRule::NonZero})) {
        area += bevelhost::signedArea(c);
    }
    return area;
}

double distanceToPolyline(Point p, const Subpath& s) {
    double best = std::hypot(p.x - s.points[0].x, p.y - s.points[0].y);
    const size_t n = s.points.size();
    for (size_t i = 0; i + 1 < n + (s.closed ? 1 : 0); ++i) {
        best = std::min(best, hosttest::distanceToSegment(p, s.points[i], s.points[(i + 1) % n]));
    }
    return best;
}

StrokeStyle styleOf(double width, StrokeJoin join, StrokeCap cap) {
    StrokeStyle s;
    s.width = width;
    s.join = join;
    s.cap = cap;
    return s;
}

std::vector<Contour> stroke(const Subpath& path, const StrokeStyle& style,
                            const StrokeTransform& m = {}, bool nonScaling = false) {
    return bevelhost::strokePolygons({path}, style, m, nonScaling);
}

void expectEveryPolygonPositive(const std::vector<Contour>& polygons) {
    for (const Contour& c : polygons) ASSERT_GT(bevelhost::signedArea(c), 0.0);
}

// Round joins and caps paint what lies within half the width of the path,
// and nothing else: sharp turns, a reversal, a closed loop, a curve's many
// short chords, a subpath that crosses itself.
TEST(Stroke, RoundStrokeIsTheDistanceToThePath) {
    std::vector<Subpath> paths{
        {{{10, 10}, {60, 12}, {20, 40}}, false},           // a sharp turn
        {{{10, 10}, {50, 10}, {20, 10}}, false},           // back on itself
        {{{10, 10}, {50, 10}, {50, 40}, {10, 40}}, true},  // a closed box
        {{{10, 30}, {60, 30}, {30, 5}, {30, 50}}, false},  // crossing itself
    };
    Subpath arc{{}, false};
    for (int i = 0; i <= 40; ++i) {
        const double a = kPi * i / 40;
        arc.points.push_back({35 + 25 * std::cos(a), 30 - 25 * std::sin(a)});
    }
    paths.push_back(arc);
    std::mt19937 random(29);
    std::uniform_real_distribution<double> coordinate(-10.0, 80.0);
    for (double width : {3.0, 12.0}) {
        for (size_t k = 0; k < paths.size(); ++k) {
            SCOPED_TRACE("path " + std::to_string(k) + ", width " + std::to_string(width));
            const auto polygons =
                stroke(paths[k], styleOf(width, StrokeJoin::Round, StrokeCap::Round));
            expectEveryPolygonPositive(polygons);
            for (int i = 0; i < 3000; ++i) {
                const Point p{coordinate(random), coordinate(random)};
                const double d = distanceToPolyline(p, paths[k]) - width / 2;
                if (std::abs(d) < 0.11) continue;  // within the flattening tolerance
                EXPECT_EQ(painted(polygons, p), d < 0) << p.x << ", " << p.y;
            }
        }
    }
}

// A circle's many short chords stroked under a scale make long, nearly
// parallel ends of neighbouring segments: they resolve into one ring, with
// no slivers left out between them.
TEST(Stroke, AFinelyFlattenedCurveResolvesIntoOneRing) {
    const std::vector<Subpath> circle =
        bevelhost::parseSvgSubpaths("M 17 12 A 5 5 0 0 1 7 12 A 5 5 0 0 1 17 12 Z", 0.1 / 16);
    ASSERT_GT(circle[0].points.size(), 300u);
    for (StrokeJoin join : {StrokeJoin::Miter, StrokeJoin::Round, StrokeJoin::Bevel}) {
        const auto polygons = bevelhost::strokePolygons(circle, styleOf(2, join, StrokeCap::Butt),
                                                        {16, 0, 0, 16, 0, 0});
        const auto ring = bevelhost::filledBoundary(Shape{polygons, FillRule::NonZero});
        ASSERT_EQ(ring.size(), 2u);
        const double outer = 6 * 16, inner = 4 * 16;
        const double area = bevelhost::signedArea(ring[0]) + bevelhost::signedArea(ring[1]);
        EXPECT_NEAR(area, kPi * (outer * outer - inner * inner), 20.0);
    }
}

// Joins, caps and the miter limit, by points each side of what they paint,
// and the painted area where it is known exactly.
struct ShapeCase {
    std::string name;
    Subpath path;
    StrokeStyle style;
    std::vector<Point> inside, outside;
    double area;  // 0: not checked
};

StrokeStyle withMiterLimit(StrokeStyle s, double limit) {
    s.miterLimit = limit;
    return s;
}

TEST(Stroke, JoinsAndCapsPaintWhatSvgPaints) {
    const Subpath corner{{{0, 0}, {40, 0}, {40, 40}}, false};  // a right angle, turning to +y
    // A 20-degree spike: its miter is 1 / sin(10 degrees) = 5.76 widths long.
    const double spikeY = 40 * std::tan(20 * kPi / 180);
    const Subpath spike{{{0, 0}, {40, 0}, {0, spikeY}}, false};
    const std::vector<ShapeCase> cases{
        {"butt ends where the path does",
         {{{0, 0}, {40, 0}}, false},
         styleOf(10, StrokeJoin::Miter, StrokeCap::Butt),
         {{0.5, 4.5}, {39.5, -4.5}},
         {{-0.5, 0}, {40.5, 0}, {20, 5.5}},
         400},
        {"square reaches half the width on",
         {{{0, 0}, {40, 0}}, false},
         styleOf(10, StrokeJoin::Miter, StrokeCap::Square),
         {{-4.5, 4.5}, {44.5, -4.5}},
         {{-5.5, 0}, {45.5, 0}},
         500},
        {"round caps are half discs",
         {{{0, 0}, {40, 0}}, false},
         styleOf(10, StrokeJoin::Miter, StrokeCap::Round),
         {{-4.8, 0}, {44.8, 0}},
         {{-4.5, 4.5}, {44.5, -4.5}},
         400 + kPi * 25},
        {"miter fills the corner",
         corner,
         styleOf(10, StrokeJoin::Miter, StrokeCap::Butt),
         {{44.5, -4.5}},
         {{45.5, 0}, {40, -5.5}},
         40 * 10 + 40 * 10},
        {"bevel cuts the corner",
         corner,
         styleOf(10, StrokeJoin::Bevel, StrokeCap::Butt),
         {{42, -2}},
         {{44.5, -4.5}, {43, -3}},
         40 * 10 + 40 * 10 - 12.5},
        {"round rounds it",
         corner,
         styleOf(10, StrokeJoin::Round, StrokeCap::Butt),
         {{43.4, -3.4}},
         {{44.5, -4.5}, {43.7, -3.7}},
         40 * 10 + 40 * 10 - 25 + kPi * 25 / 4},
        {"a spike beyond the limit is bevelled",
         spike,
         styleOf(2, StrokeJoin::Miter, StrokeCap::Butt),
         {{40.1, 0}},
         {{41.5, -0.2}, {44, -0.9}},
         0},
        {"a spike within the limit keeps its miter",
         spike,
         withMiterLimit(styleOf(2, StrokeJoin::Miter, StrokeCap::Butt), 5.8),
         {{45, -0.9}, {44, -0.9}},
         {{45.9, -0.95}, {45, 0}},
         0},
        {"a closed path joins at its start",
         {{{0, 0}, {40, 0}, {40, 40}, {0, 40}}, true},
         styleOf(10, StrokeJoin::Miter, StrokeCap::Round),
         {{-4.5, -4.5}, {44.5, 44.5}},
         {{-5.5, 0}, {20, 20}},
         50 * 50 - 30 * 30},
        {"a dot of a round cap is a disc",
         {{{5, 5}}, false},
         styleOf(6, StrokeJoin::Miter, StrokeCap::Round),
         {{7.8, 5}, {5, 2.2}},
         {{7.2, 7.2}},
         kPi * 9},
        {"a dot of a square cap lines up with x",
         {{{5, 5}, {5, 5}}, true},
         styleOf(6, StrokeJoin::Miter, StrokeCap::Square),
         {{7.8, 7.8}, {2.2, 2.2}},
         {{5, 8.2}},
         36},
        {"a dot of a butt cap is nothing",
         {{{5, 5}}, true},
         styleOf(6, StrokeJoin::Round, StrokeCap::Butt),
         {},
         {{5, 5}},
         0},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto polygons = stroke(c.path, c.style);
        expectEveryPolygonPositive(polygons);
        for (Point p : c.inside) EXPECT_TRUE(painted(polygons, p)) << p.x << ", " << p.y;
        for (Point p : c.outside) EXPECT_FALSE(painted(polygons, p)) << p.x << ", " << p.y;
        if (c.area > 0) {
            EXPECT_NEAR(paintedArea(polygons), c.area, 0.01 * c.area);
        }
    }
}

StrokeStyle dashedStyle(std::vector<double> dashes, double offset = 0.0,
                        StrokeCap cap = StrokeCap::Butt) {
    StrokeStyle s = styleOf(4, StrokeJoin::Miter, cap);
    s.dashes = std::move(dashes);
    s.dashOffset = offset;
    return s;
}

// Which of the points along y = 0 at x = 0.5, 1.5, ... 99.5 a dashed line
// from (0, 0) to (100, 0) paints, as a string of '#' and '.'.
std::string dashesAlong(const StrokeStyle& style) {
    const auto polygons = stroke({{{0, 0}, {100, 0}}, false}, style);
    std::string out;
    for (int i = 0; i < 100; ++i) out += painted(polygons, {i + 0.5, 1.0}) ? '#' : '.';
    return out;
}

std::string repeated(const std::string& unit, size_t length) {
    std::string out;
    while (out.size() < length) out += unit;
    return out.substr(0, length);
}

TEST(Stroke, DashesFollowTheirPatternAndOffset) {
    struct Case {
        std::string name;
        StrokeStyle style;
        std::string want;
    };
    const std::vector<Case> cases{
        {"dash and gap", dashedStyle({10, 5}), repeated("##########.....", 100)},
        {"an odd list goes round twice", dashedStyle({3, 1, 2}), repeated("###.##...#..", 100)},
        {"the offset shifts the start", dashedStyle({10, 5}, 4), repeated("######.....####", 100)},
        {"a negative offset shifts the other way", dashedStyle({10, 5}, -3),
         repeated("...##########..", 100)},
        {"all zeros are solid", dashedStyle({0, 0}), std::string(100, '#')},
        {"a negative length is solid", dashedStyle({10, -5}), std::string(100, '#')},
        {"one long dash", dashedStyle({1000}), std::string(100, '#')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dashesAlong(c.style), c.want);
    }
}

TEST(Stroke, ZeroLengthDashesAreDotsUnderRoundCaps) {
    const auto dots =
        stroke({{{0, 0}, {100, 0}}, false}, dashedStyle({0, 20}, 0.0, StrokeCap::Round));
    for (double x : {0.0, 20.0, 40.0, 60.0, 80.0}) {
        EXPECT_TRUE(painted(dots, {x + 1.5, 0})) << x;
        EXPECT_TRUE(painted(dots, {x - 1.5, 0})) << x;
        EXPECT_FALSE(painted(dots, {x + 2.5, 0})) << x;
    }
    EXPECT_NEAR(paintedArea(dots), 5 * kPi * 4, 0.5);
    EXPECT_TRUE(stroke({{{0, 0}, {100, 0}}, false}, dashedStyle({0, 20})).empty());
}

// A dash that runs over the start of a closed path is one dash with a join
// there, not two with ends.
TEST(Stroke, ADashOverTheStartOfAClosedPathTurnsItsCorner) {
    const Subpath box{{{0, 0}, {40, 0}, {40, 40}, {0, 40}}, true};
    // 160 round: the dash from 150 runs on to 10.
    const auto polygons = stroke(box, dashedStyle({10, 20}));
    EXPECT_TRUE(painted(polygons, {-1.8, -1.8}));  // the miter at the start corner
    EXPECT_TRUE(painted(polygons, {-1, 8}));
    EXPECT_TRUE(painted(polygons, {8, 1}));
    EXPECT_FALSE(painted(polygons, {-1, 12}));
    EXPECT_FALSE(painted(polygons, {12, 1}));
    // Four straight dashes and the two arms of the one round the corner.
    EXPECT_NEAR(paintedArea(polygons), 4 * 40 + 80, 0.01);
}

// An uneven scale makes the pen an ellipse; a non-scaling stroke keeps its
// width on the canvas.
TEST(Stroke, ThePenFollowsTheTransformUnlessItIsNonScaling) {
    const StrokeTransform tall{1, 0, 0, 3, 0, 0};
    const StrokeStyle s = styleOf(2, StrokeJoin::Miter, StrokeCap::Butt);
    const Subpath across{{{0, 10}, {40, 10}}, false};
    const Subpath down{{{10, 0}, {10, 40}}, false};
    const auto flat = stroke(across, s, tall);
    EXPECT_TRUE(painted(flat, {20, 32.8}));
    EXPECT_FALSE(painted(flat, {20, 33.2}));
    EXPECT_NEAR(paintedArea(flat), 40 * 6, 0.01);
    const auto narrow = stroke(down, s, tall);
    EXPECT_NEAR(paintedArea(narrow), 120 * 2, 0.01);
    const auto kept = stroke(across, s, tall, true);
    EXPECT_NEAR(paintedArea(kept), 40 * 2, 0.01);
    EXPECT_TRUE(painted(kept, {20, 30.8}));
    EXPECT_FALSE(painted(kept, {20, 31.2}));
    // A mirror keeps every polygon running the same way.
    expectEveryPolygonPositive(stroke(across, s, {-1, 0, 0, 1, 0, 0}));
}

template <typename Work>
std::string refusal(Work work) {
    const auto start = std::chrono::steady_clock::now();
    std::string message = "accepted";
    try {
        work();
    } catch (const bevelhost::Error& e) {
        message = e.what();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 20.0) << message;
    return message;
}

// Hostile strokes are one message, soon, without a large allocation.
TEST(Stroke, HostileStrokesAreRefusedWithinTheLimits) {
    const Subpath longLine{{{0, 0}, {1e6, 0}}, false};
    StrokeStyle manyEntries = dashedStyle(std::vector<double>(1000000, 0.0));
    manyEntries.dashes.back() = 1.0;
    EXPECT_NE(refusal([&] { stroke(longLine, manyEntries); }).find("dash patterns change"),
              std::string::npos);
    EXPECT_NE(refusal([&] {
                  stroke(longLine, dashedStyle({0.01, 0.01}));
              }).find("more than"),
              std::string::npos);
    EXPECT_NE(refusal([&] {
                  stroke(longLine, dashedStyle({1e-300, 1e-300}));
              }).find("more than"),
              std::string::npos);
    EXPECT_EQ(refusal([&] { stroke(longLine, styleOf(1e9, StrokeJoin::Round, StrokeCap::Round)); }),
              "a stroke 1000000000 pixels wide is beyond the input range of +-16777216 pixels");
    // Wide, within the range: round joins take as many chords as a curve at most.
    Subpath zigzag{{}, false};
    for (int i = 0; i < 1000; ++i) zigzag.points.push_back({i * 10.0, (i % 2) * 10.0});
    EXPECT_NE(refusal([&] {
                  stroke(zigzag, styleOf(1e6, StrokeJoin::Round, StrokeCap::Round));
              }).find("more than 1048576 points"),
              std::string::npos);
    // A long miter beyond the range.
    const Subpath spike{{{0, 0}, {10, 0}, {0, 1e-6}}, false};
    StrokeStyle longMiter = withMiterLimit(styleOf(10, StrokeJoin::Miter, StrokeCap::Butt), 1e300);
    EXPECT_NE(refusal([&] { stroke(spike, longMiter); }).find("beyond the input range"),
              std::string::npos);
}

}  // namespace
