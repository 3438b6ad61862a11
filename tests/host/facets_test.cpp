// The facet builder's geometry, measured in the maps that the bevel library
// draws from its facets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bevelhost/demo_shapes.h"
#include "bevelhost/error.h"
#include "bevelhost/path.h"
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
};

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
    };
}

// Test names carry the case name, not the bytes of the case.
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class BandGeometry : public testing::TestWithParam<BandCase> {};

// Every pixel centre of the band is covered and has the position of its
// distance from the outline; pixels beyond the band stay the flat face.
TEST_P(BandGeometry, CoversTheBandWithItsDistances) {
    const BandCase& c = GetParam();
    const BevelMap map = maskedMap(c.shape, c.width, c.height, c.band);
    int bandPixels = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            if (!isFilled(c.shape, centre(x, y))) continue;
            const double d = distanceToOutline(c.shape, centre(x, y));
            const uint16_t pos = map.position(x, y);
            if (d <= c.band - 0.05) {
                ++bandPixels;
                ASSERT_NE(pos, kUnwrittenPosition) << "band pixel " << x << "," << y << " d=" << d;
                EXPECT_NEAR(pos, expectedPosition(d, c.band), c.positionTolerance)
                    << "pixel " << x << "," << y << " d=" << d;
            } else if (d >= c.band + 0.75) {
                EXPECT_EQ(pos, kUnwrittenPosition) << "face pixel " << x << "," << y;
            }
        }
    }
    EXPECT_GT(bandPixels, 100);
}

// Outside the shape nothing changes: not the position word, not the
// intensity byte.
TEST_P(BandGeometry, WritesNothingOutsideTheShape) {
    const BandCase& c = GetParam();
    const BevelMap map = maskedMap(c.shape, c.width, c.height, c.band);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            if (isFilled(c.shape, centre(x, y))) continue;
            ASSERT_EQ(map.position(x, y), 0) << x << "," << y;
            ASSERT_EQ(map.intensity(x, y), kOutsideMarker) << x << "," << y;
        }
    }
}

// Where the shape is at least twice the band thick, the facets themselves
// stay inside it: no help from the canvas needed.
class ThickBandGeometry : public testing::TestWithParam<BandCase> {};

TEST_P(ThickBandGeometry, FacetsStayInside) {
    const BandCase& c = GetParam();
    const BevelMap map = unmaskedMap(c.shape, c.width, c.height, c.band);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            if (!isFilled(c.shape, centre(x, y))) {
                ASSERT_EQ(map.position(x, y), kUnwrittenPosition) << "outside " << x << "," << y;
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

// A round inner join: around a concave corner positions grow with the
// distance from the corner itself.
TEST(ConcaveCorner, RoundJoinFollowsTheDistanceFromTheCorner) {
    const Shape s = lShape();
    const BevelMap map = unmaskedMap(s, 80, 80, 10.0);
    // The corner is at (40.25, 40.25), the join below and left of it: centre
    // (36.5, 44.5) is 5.67 from the corner, (34.5, 46.5) 8.49.
    EXPECT_NEAR(map.position(36, 44), 1024.0 * std::hypot(3.75, 4.25) / 10.0, 5.0);
    EXPECT_NEAR(map.position(34, 46), 1024.0 * std::hypot(5.75, 6.25) / 10.0, 5.0);
    EXPECT_NEAR(map.position(39, 49), 1024.0 * std::hypot(0.75, 9.25) / 10.0, 5.0);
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
