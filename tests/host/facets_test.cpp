// The facet builder's geometry, measured in the maps that the bevel library
// draws from its facets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "bevelhost/demo_shapes.h"
#include "bevelhost/error.h"
#include "bevelhost/path.h"
#include "geometry/fill_rules.h"
#include "host_support.h"

namespace {

using namespace hosttest;
using bevelhost::BevelMap;
using bevelhost::FillRule;
using bevelhost::kUnwrittenPosition;

Contour circle(Point c, double r, double tolerance, bool clockwise) {
    bevelhost::PathBuilder path(tolerance);
    const double k = 0.5522847498307936 * r;
    const double s = clockwise ? 1.0 : -1.0;
    path.moveTo({c.x + r, c.y});
    path.cubicTo({c.x + r, c.y + s * k}, {c.x + k, c.y + s * r}, {c.x, c.y + s * r});
    path.cubicTo({c.x - k, c.y + s * r}, {c.x - r, c.y + s * k}, {c.x - r, c.y});
    path.cubicTo({c.x - r, c.y - s * k}, {c.x - k, c.y - s * r}, {c.x, c.y - s * r});
    path.cubicTo({c.x + k, c.y - s * r}, {c.x + r, c.y - s * k}, {c.x + r, c.y});
    return path.finish().front();
}

Shape lShape() {
    return Shape{{{{8.25, 8.25},
                   {40.25, 8.25},
                   {40.25, 40.25},
                   {72.25, 40.25},
                   {72.25, 72.25},
                   {8.25, 72.25}}},
                 FillRule::NonZero};
}

// A top edge of many nearly collinear points, with a 0.3 pixel segment and
// one of 1e-5 pixel among them.
Shape nearlyCollinear() {
    Contour c;
    for (int i = 0; i <= 40; ++i) c.push_back({8.25 + 1.5 * i, 8.25 + (i % 2 ? 0.003 : 0.0)});
    c.push_back({c.back().x + 0.3, 8.251});
    c.push_back({c.back().x + 1e-5, 8.251});
    c.push_back({72.25, 72.25});
    c.push_back({8.25, 72.25});
    return Shape{{c}, FillRule::NonZero};
}

Shape squareWithHole(bool roundHole) {
    Contour hole = roundHole ? circle({40.0, 40.0}, 14.0, 0.05, false)
                             : reversed(rectangle(28.25, 28.25, 24.0, 24.0));
    return Shape{{rectangle(8.25, 8.25, 64.0, 64.0), hole}, FillRule::NonZero};
}

Shape placedStar() {
    Shape s = *bevelhost::demoShape("star");
    return bevelhost::translated(s, {0.25, 0.25});
}

struct BandCase {
    const char* name;
    Shape shape;
    double band;
    int width, height;
    bool thick;                // no part thinner than twice the band
    double positionTolerance;  // in position units, 1024 per band width
    // Crossing contours: the miter model below reads a contour's filled side
    // from its first segment, so it is left out for these.
    bool crosses = false;
    // The outline of the filled area where the contours are not it
    // (overlapping contours): what the distances are measured from.
    std::optional<Shape> outline = std::nullopt;

    const Shape& measured() const { return outline ? *outline : shape; }
};

// Two squares overlapping in a 20 x 20 corner.
Shape overlappingSquares(FillRule rule) {
    return Shape{{rectangle(8.25, 8.25, 60.0, 60.0), rectangle(48.25, 48.25, 60.0, 60.0)}, rule};
}

// Their union's outline, for the nonzero rule.
Shape unionOfSquares() {
    return Shape{{{{8.25, 8.25},
                   {68.25, 8.25},
                   {68.25, 48.25},
                   {108.25, 48.25},
                   {108.25, 108.25},
                   {48.25, 108.25},
                   {48.25, 68.25},
                   {8.25, 68.25}}},
                 FillRule::NonZero};
}

// The two diagonals miss every pixel centre; they cross at (108.25, 108.35).
Shape bowtie(FillRule rule) {
    return Shape{{{{8.25, 8.35}, {208.25, 208.35}, {208.25, 8.35}, {8.25, 208.35}}}, rule};
}

std::vector<BandCase> bandCases() {
    return {
        {"square", Shape{{rectangle(8.25, 8.25, 60.0, 60.0)}, FillRule::NonZero}, 10.0, 80, 80,
         true, 1.5},
        {"square-listed-backward",
         Shape{{reversed(rectangle(8.25, 8.25, 60.0, 60.0))}, FillRule::NonZero}, 10.0, 80, 80,
         true, 1.5},
        {"l-shape", lShape(), 10.0, 80, 80, true, 5.0},
        {"nearly-collinear", nearlyCollinear(), 10.0, 80, 80, true, 2.0},
        {"square-hole", squareWithHole(false), 8.0, 80, 80, true, 5.0},
        {"round-hole", squareWithHole(true), 9.0, 80, 80, true, 5.0},
        {"circle", Shape{{circle({40.0, 40.0}, 30.0, 0.05, true)}, FillRule::NonZero}, 9.0, 80, 80,
         true, 1.5},
        {"star", placedStar(), 12.0, 330, 330, false, 5.0},
        {"acute-triangle",
         Shape{{{{10.25, 40.25}, {150.25, 15.25}, {150.25, 65.25}}}, FillRule::NonZero}, 6.0, 160,
         80, false, 1.5},
        // A needle whose tip is cut by a 1.1-pixel segment slanting back, so
        // that the tip turns 129 degrees: that quad's end sides cross before
        // its inner line.
        {"chamfered-needle",
         Shape{{{{10.25, 20.25}, {150.25, 29.85}, {149.5, 30.65}, {10.25, 40.25}}},
               FillRule::NonZero},
         6.0, 160, 60, false, 1.5},
        {"thin-bar", Shape{{rectangle(8.25, 10.25, 100.0, 6.5)}, FillRule::NonZero}, 12.0, 120, 30,
         false, 1.5},
        // Both halves of a self-crossing outline are filled under either rule.
        {"bowtie-nonzero", bowtie(FillRule::NonZero), 10.0, 220, 220, true, 1.5, true},
        {"bowtie-evenodd", bowtie(FillRule::EvenOdd), 10.0, 220, 220, true, 1.5, true},
        // Overlapping contours: under nonzero the band follows the union's
        // outline only; under even-odd the overlap is a hole.
        {"overlap-nonzero", overlappingSquares(FillRule::NonZero), 8.0, 120, 120, true, 5.0, false,
         unionOfSquares()},
        {"overlap-evenodd", overlappingSquares(FillRule::EvenOdd), 8.0, 120, 120, true, 5.0, true},
    };
}

// Test names carry the case name, not the bytes of the case.
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class BandGeometry : public testing::TestWithParam<BandCase> {};

// The join models that the band must follow: the distance from the outline
// itself for round joins, the nearest side's line up to the corner's
// bisector for miters.
struct JoinModel {
    const char* name;
    bevelhost::BandJoin join;
    double (*distance)(const Shape&, Point);
};
const JoinModel kJoinModels[] = {{"round", bevelhost::BandJoin::Round, distanceToOutline},
                                 {"miter", bevelhost::BandJoin::Miter, miterDistance}};

// Round joins within 1/32 pixel of their arcs, so that the position
// tolerances of a few units hold at these band widths.
bevelhost::BandOptions bandWith(double width, bevelhost::BandJoin join) {
    bevelhost::BandOptions options{width, false};
    options.join = join;
    options.tolerance = 1.0 / 32.0;
    return options;
}

// Every pixel centre of the band is covered and has the position of its
// distance from the outline as its join measures it; pixels beyond the band
// stay the flat face.
TEST_P(BandGeometry, CoversTheBandWithItsDistances) {
    const BandCase& c = GetParam();
    for (const JoinModel& model : kJoinModels) {
        if (c.crosses && model.join == bevelhost::BandJoin::Miter) continue;
        SCOPED_TRACE(model.name);
        const BevelMap map = maskedMap(c.shape, c.width, c.height, bandWith(c.band, model.join));
        int bandPixels = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (!isFilled(c.shape, centre(x, y))) continue;
                const double d = model.distance(c.measured(), centre(x, y));
                const uint16_t pos = map.position(x, y);
                if (d <= c.band - 0.05) {
                    ++bandPixels;
                    ASSERT_NE(pos, kUnwrittenPosition)
                        << "band pixel " << x << "," << y << " d=" << d;
                    EXPECT_NEAR(pos, expectedPosition(d, c.band), c.positionTolerance)
                        << "pixel " << x << "," << y << " d=" << d;
                } else if (d >= c.band + 0.75) {
                    EXPECT_EQ(pos, kUnwrittenPosition) << "face pixel " << x << "," << y;
                }
            }
        }
        EXPECT_GT(bandPixels, 100);
    }
}

// Outside the shape nothing changes: not the position word, not the
// intensity byte.
TEST_P(BandGeometry, WritesNothingOutsideTheShape) {
    const BandCase& c = GetParam();
    for (const JoinModel& model : kJoinModels) {
        SCOPED_TRACE(model.name);
        const BevelMap map = maskedMap(c.shape, c.width, c.height, bandWith(c.band, model.join));
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (isFilled(c.shape, centre(x, y))) continue;
                ASSERT_EQ(map.position(x, y), 0) << x << "," << y;
                ASSERT_EQ(map.intensity(x, y), kOutsideMarker) << x << "," << y;
            }
        }
    }
}

// Where the shape is at least twice the band thick, the facets themselves
// stay inside it: no help from the canvas needed.
class ThickBandGeometry : public testing::TestWithParam<BandCase> {};

TEST_P(ThickBandGeometry, FacetsStayInside) {
    const BandCase& c = GetParam();
    for (const JoinModel& model : kJoinModels) {
        SCOPED_TRACE(model.name);
        const BevelMap map = unmaskedMap(c.shape, c.width, c.height, bandWith(c.band, model.join));
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (!isFilled(c.shape, centre(x, y))) {
                    ASSERT_EQ(map.position(x, y), kUnwrittenPosition)
                        << "outside " << x << "," << y;
                }
            }
        }
    }
}

std::string caseName(const testing::TestParamInfo<BandCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (ch == '-') ch = '_';
    }
    return name;
}

std::vector<BandCase> thickCases() {
    std::vector<BandCase> thick;
    for (BandCase& c : bandCases()) {
        if (c.thick) thick.push_back(std::move(c));
    }
    return thick;
}

INSTANTIATE_TEST_SUITE_P(Shapes, BandGeometry, testing::ValuesIn(bandCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Shapes, ThickBandGeometry, testing::ValuesIn(thickCases()), caseName);

// At a square corner the two quads overlap and the smaller position wins,
// so positions follow the nearer edge and meet on the diagonal.
TEST(Miter, PositionsMeetOnTheBisector) {
    const Shape s{{rectangle(8.25, 8.25, 60.0, 60.0)}, FillRule::NonZero};
    const BevelMap map = unmaskedMap(s, 80, 80, 16.0);
    // Centre (12.5, 20.5): 4.25 from the left edge, 12.25 from the top.
    EXPECT_NEAR(map.position(12, 20), 272.0, 1.0);  // 1024 * 4.25 / 16
    EXPECT_NEAR(map.position(20, 12), 272.0, 1.0);
    EXPECT_NEAR(map.position(14, 14), 400.0, 1.0);  // on the diagonal, 6.25 from both
    EXPECT_NEAR(map.position(14, 15), 400.0, 1.0);  // nearer the left edge
    EXPECT_NEAR(map.position(15, 14), 400.0, 1.0);  // nearer the top edge
    EXPECT_NEAR(map.position(22, 14), 400.0, 1.0);
}

// A hole's band lies around it, in the filled part, and the hole's own
// pixels are never covered.
TEST(Hole, BandLiesOutsideTheHole) {
    const Shape s = squareWithHole(false);
    const BevelMap map = unmaskedMap(s, 80, 80, 8.0);
    for (int y = 29; y < 52; ++y) {
        for (int x = 29; x < 52; ++x) EXPECT_EQ(map.position(x, y), kUnwrittenPosition);
    }
    // Centre (40.5, 24.5) lies 3.75 above the hole's top edge at 28.25.
    EXPECT_NEAR(map.position(40, 24), 480.0, 1.0);  // 1024 * 3.75 / 8
    EXPECT_NEAR(map.position(24, 40), 480.0, 1.0);  // 3.75 left of its left edge
}

// A bar 10 pixels thick under an 18-pixel band: both sides' facets reach
// across, and the positions rise to a ridge along the middle.
TEST(ThinShape, FacetsFromBothSidesMeetOnTheRidge) {
    const Shape s{{rectangle(8.25, 10.25, 100.0, 10.0)}, FillRule::NonZero};
    const BevelMap map = maskedMap(s, 120, 32, 18.0);
    // 1024 d / 18 for the distance d of each row's centre from the nearer side.
    const double expected[] = {14.222,  71.111,  128.0,   184.889, 241.778,  // rows 10-14
                               270.222, 213.333, 156.444, 99.556,  42.667};  // rows 15-19
    for (int row = 10; row < 20; ++row) EXPECT_NEAR(map.position(50, row), expected[row - 10], 1.0);
    EXPECT_EQ(map.position(50, 9), 0);
    EXPECT_EQ(map.position(50, 20), 0);
    EXPECT_EQ(map.intensity(50, 20), kOutsideMarker);
}

// The gap at a concave corner under each join, measured at pixel centres
// around the L's inner corner (40.25, 40.25), whose gap opens toward the
// lower left.  The models: round, the distance from the corner; bevel, the
// plane of the chord between the two sides' inner ends; miter, each side's
// plane running on past the corner up to the bisector x + y = 80.5, which
// in the gap is the larger of the two line distances.  A limit of 1 turns
// every miter into a bevel.
TEST(ConcaveCorner, EachJoinFillsTheGapWithItsOwnSurface) {
    const Point corner{40.25, 40.25};
    const auto fromCorner = [&](Point p) { return std::hypot(p.x - corner.x, p.y - corner.y); };
    const auto chordPlane = [&](Point p) {
        // Distance along the bisector (-1, 1) / sqrt 2, scaled so that the
        // chord, w cos 45 from the corner, is the band width.
        return ((corner.x - p.x) + (p.y - corner.y)) / std::sqrt(2.0) / std::cos(M_PI / 4.0);
    };
    const auto sidePlanes = [&](Point p) { return std::max(corner.x - p.x, p.y - corner.y); };
    struct Case {
        const char* name;
        bevelhost::BandJoin join;
        double miterLimit;
        std::function<double(Point)> model;
    };
    const Case cases[] = {
        {"round", bevelhost::BandJoin::Round, 4.0, fromCorner},
        {"bevel", bevelhost::BandJoin::Bevel, 4.0, chordPlane},
        {"miter", bevelhost::BandJoin::Miter, 4.0, sidePlanes},
        {"miter-past-limit", bevelhost::BandJoin::Miter, 1.0, chordPlane},
    };
    const double band = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bevelhost::BandOptions options = bandWith(band, c.join);
        options.miterLimit = c.miterLimit;
        const BevelMap map = unmaskedMap(lShape(), 80, 80, options);
        int checked = 0;
        for (int y = 41; y < 52; ++y) {
            for (int x = 29; x < 40; ++x) {
                const Point p = centre(x, y);
                const double d = c.model(p);
                if (d > band - 0.5) continue;
                ++checked;
                EXPECT_NEAR(map.position(x, y), 1024.0 * d / band, 4.0) << x << "," << y;
            }
        }
        EXPECT_GT(checked, 30);
    }
}

// A miter's crease is straight and lies on the corner's bisector: at corners
// of several angles every pixel centre near the corner takes the plane of
// the side it is nearer to, and the two planes meet where they are equal.
TEST(ConcaveCorner, MiterCreaseLiesOnTheBisector) {
    for (double turnDegrees : {20.0, 45.0, 90.0, 130.0}) {
        SCOPED_TRACE(turnDegrees);
        // A wide chevron whose top edge turns by turnDegrees at (100, 60.25).
        const double t = turnDegrees * M_PI / 180.0;
        const Point corner{100.25, 60.25};
        const Point right = corner + 80.0 * Point{std::cos(t / 2.0), -std::sin(t / 2.0)};
        const Point left = corner + 80.0 * Point{-std::cos(t / 2.0), -std::sin(t / 2.0)};
        const Shape s{{{left, corner, right, {right.x, 150.25}, {left.x, 150.25}}},
                      FillRule::NonZero};
        const BevelMap map = unmaskedMap(s, 200, 160, 16.0);
        int checked = 0;
        for (int y = 60; y < 90; ++y) {
            for (int x = 80; x < 121; ++x) {
                const Point p = centre(x, y);
                const double d = miterDistance(s, p);
                if (!isFilled(s, p) || d > 15.5 ||
                    std::hypot(p.x - corner.x, p.y - corner.y) > 25) {
                    continue;
                }
                ++checked;
                EXPECT_NEAR(map.position(x, y), 1024.0 * d / 16.0, 1.5) << x << "," << y;
            }
        }
        EXPECT_GT(checked, 100);
    }
}

// A needle tip of a thousandth of a radian: its miter would reach 60 000
// pixels, but the quads stop at the miter limit's length, so the facets stay
// near the shape and the band still meets on the needle's ridge.
TEST(ConvexCorner, SharpTipsStopAtTheMiterLimit) {
    const double half = 0.0005;
    const Point tip{10.25, 40.25};
    const Shape s{{{tip, tip + 180.0 * Point{std::cos(half), -std::sin(half)},
                    tip + 180.0 * Point{std::cos(half), std::sin(half)}}},
                  FillRule::NonZero};
    const bevelhost::BandOptions options{30.0, false};
    const auto facets = bevelhost::buildBandFacets(s, options);
    for (const auto& f : facets) {
        for (const Point p : f.points) {
            EXPECT_LT(std::abs(p.x - 100.0), 90.0 + options.miterLimit * options.width);
            EXPECT_LT(std::abs(p.y - 40.0), options.miterLimit * options.width);
        }
    }
    const BevelMap map = maskedMap(s, 200, 80, options);
    // Centre (150.5, 40.5) lies 0.25 below the axis, 0.0701 from the upper
    // side and 0.0199 from the lower... both within a pixel of the ridge.
    EXPECT_LT(map.position(150, 40), 10);
}

// Both halves of the bowtie get their band under either rule: centres near
// each half's outer side and near the crossing.
TEST(FillRule, BowtieIsBevelledOnBothHalves) {
    for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd}) {
        SCOPED_TRACE(rule == FillRule::NonZero ? "nonzero" : "evenodd");
        const Shape s = bowtie(rule);
        EXPECT_EQ(bevelhost::orientedBoundary(s).size(), 2u);
        const BevelMap map = maskedMap(s, 220, 220, 10.0);
        // 4.25 inside the left side at x = 8.25 and the right side at 208.25.
        EXPECT_NEAR(map.position(12, 108), 1024.0 * 4.25 / 10.0, 1.0);
        EXPECT_NEAR(map.position(203, 108), 1024.0 * 4.75 / 10.0, 1.0);
        // Beside the crossing, in each half.
        EXPECT_LT(map.position(104, 108), 1024.0 * 3.0 / 10.0);
        EXPECT_LT(map.position(111, 108), 1024.0 * 3.0 / 10.0);
        EXPECT_EQ(map.position(60, 108), kUnwrittenPosition);
        EXPECT_EQ(map.position(160, 108), kUnwrittenPosition);
    }
}

// Where filled areas meet at a single point, each keeps its own outline:
// every contour is a simple square or hole with its area's sign.
TEST(FillRule, AreasTouchingAtAPointKeepTheirOwnOutlines) {
    const Contour diamond{{20, 8}, {26, 14}, {20, 20}, {14, 14}};  // touches the top side
    const struct {
        const char* name;
        Shape shape;
        std::vector<double> areas;  // of the contours, in any order
    } cases[] = {
        {"corners",
         {{rectangle(0, 0, 10, 10), rectangle(10, 10, 10, 10)}, FillRule::NonZero},
         {100.0, 100.0}},
        {"hole", {{rectangle(8, 8, 24, 24), diamond}, FillRule::EvenOdd}, {576.0, -72.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> areas;
        for (const Contour& k : bevelhost::filledBoundary(c.shape)) {
            EXPECT_EQ(k.size(), 4u);
            areas.push_back(bevelhost::signedArea(k));
        }
        std::sort(areas.begin(), areas.end());
        std::vector<double> want = c.areas;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(areas, want);
    }
}

TEST(Direction, RaisedLeansOutwardAndSunkenInward) {
    const Shape s{{rectangle(8.25, 8.25, 60.0, 60.0)}, FillRule::NonZero};
    for (bool sunken : {false, true}) {
        const auto facets = bevelhost::buildBandFacets(s, {10.0, sunken});
        ASSERT_EQ(facets.size(), 4u);
        for (const auto& f : facets) {
            const Point along = f.points[1] - f.points[0];
            const Point inward = f.points[2] - f.points[1];
            const double len = std::hypot(along.x, along.y);
            // The inward normal of the outer line, pointing to the inner line.
            Point normal{-along.y / len, along.x / len};
            if (dot(normal, inward) < 0) normal = -1.0 * normal;
            EXPECT_NEAR(f.nx * normal.x + f.ny * normal.y, sunken ? 1.0 : -1.0, 1e-12);
        }
    }
}

TEST(FillRule, DecidesWhichContoursBound) {
    // Two nested squares wound the same way: a hole only under even-odd.
    Shape s{{rectangle(8.25, 8.25, 64.0, 64.0), rectangle(28.25, 28.25, 24.0, 24.0)},
            FillRule::NonZero};
    EXPECT_EQ(bevelhost::orientedBoundary(s).size(), 1u);
    s.fillRule = FillRule::EvenOdd;
    EXPECT_EQ(bevelhost::orientedBoundary(s).size(), 2u);
    const BevelMap map = unmaskedMap(s, 80, 80, 8.0);
    EXPECT_EQ(map.position(40, 40), kUnwrittenPosition);
    EXPECT_NEAR(map.position(40, 24), 480.0, 1.0);
}

TEST(Orientation, BothListingsGiveTheSameMap) {
    const Shape forward{{rectangle(8.25, 8.25, 40.0, 30.0)}, FillRule::NonZero};
    const Shape backward{{reversed(rectangle(8.25, 8.25, 40.0, 30.0))}, FillRule::NonZero};
    EXPECT_EQ(unmaskedMap(forward, 60, 50, 7.0).bytes, unmaskedMap(backward, 60, 50, 7.0).bytes);
}

TEST(Errors, RejectsBadInput) {
    const double nan = std::nan("");
    const Shape nonFinite{{{{0, 0}, {10, 0}, {10, nan}}}, FillRule::NonZero};
    EXPECT_THROW(bevelhost::buildBandFacets(nonFinite, {5.0, false}), bevelhost::Error);
    const Shape square{{rectangle(8.25, 8.25, 20.0, 20.0)}, FillRule::NonZero};
    for (double band : {0.0, -3.0, nan, HUGE_VAL}) {
        EXPECT_THROW(bevelhost::buildBandFacets(square, {band, false}), bevelhost::Error) << band;
    }
    const Shape huge{{rectangle(16000.25, 8.25, 1000.0, 20.0)}, FillRule::NonZero};
    bevelhost::BevelMap map = bevelhost::blankMap(bevelhost::computeCoverage(huge, 8, 8));
    try {
        bevelhost::fillFacets(map, bevelhost::buildBandFacets(huge, {5.0, false}), 0, {});
        ADD_FAILURE() << "no error for a coordinate beyond the fixed-point range";
    } catch (const bevelhost::Error& e) {
        EXPECT_NE(std::string(e.what()).find("shape too large"), std::string::npos) << e.what();
    }
}

}  // namespace
