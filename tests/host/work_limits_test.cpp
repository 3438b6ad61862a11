// The host's number handling and work limits: checked conversions, strict
// number reading, short messages, and the limits that stop hostile shapes
// before they cost memory or time.
#include "bevelhost/work_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "bevelhost/error.h"
#include "bevelhost/facets.h"
#include "bevelhost/numbers.h"
#include "bevelhost/path.h"
#include "geometry/outline_cleaning.h"
#include "geometry/union_work.h"
#include "host_support.h"

namespace {

using namespace hosttest;
using bevelhost::integerFrom;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(IntegerFrom, TruncatesInRangeAndThrowsBeyond) {
    EXPECT_EQ(integerFrom<int>(2147483647.9), 2147483647);
    EXPECT_EQ(integerFrom<int>(-2147483648.9), -2147483647 - 1);
    EXPECT_EQ(integerFrom<int>(-0.9), 0);
    EXPECT_EQ(integerFrom<uint8_t>(255.9), 255);
    EXPECT_EQ(integerFrom<int64_t>(-9223372036854775808.0), std::numeric_limits<int64_t>::min());
    for (double v : {2147483648.0, -2147483649.0, 3e9, kNaN, kInf, -kInf}) {
        EXPECT_THROW(integerFrom<int>(v), bevelhost::Error) << v;
    }
    for (double v : {256.0, -1.0, kNaN}) EXPECT_THROW(integerFrom<uint8_t>(v), bevelhost::Error);
    EXPECT_THROW(integerFrom<int64_t>(9223372036854775808.0), bevelhost::Error);
}

TEST(ParseNumber, WholeDecimalTextOnly) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12", 12.0},
        {"-0.5", -0.5},
        {"+3", 3.0},
        {".5", 0.5},
        {"1e3", 1000.0},
        {"1e-310", 1e-310},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(bevelhost::parseNumber(c.text), c.value) << c.text;
    EXPECT_EQ(bevelhost::parseInteger("4294967306"), std::nullopt);
    EXPECT_EQ(bevelhost::parseInteger("010"), 10);
    EXPECT_EQ(bevelhost::parseInteger("12x"), std::nullopt);
}

TEST(ShortNumber, TenDigitsAtMost) {
    EXPECT_EQ(bevelhost::shortNumber(1e300), "1e+300");
    EXPECT_EQ(bevelhost::shortNumber(3e9), "3000000000");
    EXPECT_EQ(bevelhost::shortNumber(16383.0001), "16383.0001");
    EXPECT_EQ(bevelhost::shortNumber(1.0 / 3.0), "0.3333333333");
    EXPECT_EQ(bevelhost::shortText(std::string(300, '9'), 4), "9999... (300 characters)");
}

// Cleaning leaves no segment shorter than the merge distance and no point
// where the outline turns straight back, however the spikes and repeats nest:
// here a square whose every side carries out-and-back spikes of spikes,
// repeated points, and a spike across the closing join.
TEST(Cleaning, LeavesNoZeroLengthSegmentsOrSpikes) {
    Contour c;
    const Point corners[] = {{8, 8}, {56, 8}, {56, 56}, {8, 56}};
    for (int side = 0; side < 4; ++side) {
        const Point a = corners[side];
        const Point b = corners[(side + 1) % 4];
        for (int k = 0; k < 8; ++k) {
            const Point p = a + (k / 8.0) * (b - a);
            c.push_back(p);
            c.push_back(p);  // repeated
            c.push_back(p + Point{3.0, 2.0});
            c.push_back(p + Point{5.0, 7.0});  // a spike on a spike
            c.push_back(p + Point{3.0, 2.0});
            c.push_back(p + Point{1e-4, 0.0});  // back within the merge distance
        }
    }
    c.push_back(corners[0] + Point{-4.0, -4.0});  // across the join
    const Contour r = bevelhost::cleanedOutline(c);
    ASSERT_GE(r.size(), 4u);
    for (size_t i = 0; i < r.size(); ++i) {
        const Point prev = r[(i + r.size() - 1) % r.size()];
        const Point next = r[(i + 1) % r.size()];
        EXPECT_GT(std::hypot(next.x - r[i].x, next.y - r[i].y), 1.0 / 1024) << i;
        const Point a = r[i] - prev, b = next - r[i];
        EXPECT_FALSE(std::abs(cross(a, b)) <= 1e-12 * std::hypot(a.x, a.y) * std::hypot(b.x, b.y) &&
                     dot(a, b) < 0.0)
            << "spike tip left at " << i;
    }
    for (const bevelhost::Facet& f : bevelhost::buildBandFacets(Shape{{c}}, {4.0, false})) {
        for (Point p : f.points) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

// Each limit stops its input with its own message, before the work.
TEST(Limits, StopHostileShapesBeforeTheWork) {
    const Shape square{{rectangle(8.25, 8.25, 20.0, 20.0)}};
    // A star of 40 sharp concave corners: a wide band with round joins fans
    // at each.
    Contour star;
    for (int i = 0; i < 80; ++i) {
        const double r = i % 2 ? 10.0 : 30.0, a = i * 3.14159265358979 / 40;
        star.push_back({32 + r * std::cos(a), 32 + r * std::sin(a)});
    }
    const auto message = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const bevelhost::BandError& e) {
            return std::string("band: ") + e.what();
        } catch (const bevelhost::Error& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(message([&] {
                  bevelhost::buildBandFacets(square, {4.0, false}, 3);
              }),
              "the shape has 4 segments, more than the 3 facets its canvas allows");
    bevelhost::BandOptions round{60.0, false};
    round.join = bevelhost::BandJoin::Round;
    EXPECT_NE(message([&] {
                  bevelhost::buildBandFacets(Shape{{star}}, round, 200);
              }).find("band: the band's corners need"),
              std::string::npos);
    EXPECT_EQ(message([&] {
                  bevelhost::buildBandFacets(square, {16385.0, false});
              }),
              "band: band width 16385 is wider than the largest canvas (16384)");
    EXPECT_EQ(message([&] { bevelhost::requireBandFitsCanvas(65.0, 64, 48); }),
              "band: band width 65 is wider than the 64 x 48 canvas (at most 64)");
    EXPECT_EQ(message([&] { bevelhost::requireCanvas(16385, 1); }),
              "the canvas must be 1 to 16384 pixels in each direction, not 16385 x 1");

    // A comb of 40 000 full-height teeth crosses a 64-row canvas 5.12
    // million times, over the floor of 2^22 crossings.
    Contour comb;
    for (int i = 0; i < 40000; ++i) {
        comb.push_back({i * 0.003, 0.0});
        comb.push_back({i * 0.003 + 0.001, 64.0});
    }
    EXPECT_EQ(message([&] { bevelhost::requireCoverageWork(Shape{{comb}}, 64, 64); }),
              "the outline crosses the canvas rows 5120000 times, more than the limit of 4194304 "
              "for its canvas");
    EXPECT_EQ(message([&] { bevelhost::requireCoverageWork(square, 64, 64); }), "");

    // Points: counted as the curves are flattened, across contours.
    bevelhost::PathBuilder path(1e-9, 100);
    path.moveTo({0, 0});
    EXPECT_NE(message([&] {
                  path.quadTo({50, 50}, {100, 0});
              }).find("more than 1048576 points"),
              std::string::npos);
    EXPECT_NE(message([&] {
                  bevelhost::PathBuilder(0.1).moveTo({16777217.0, 0});
              }).find("coordinate 16777217 lies beyond +-16777216 pixels"),
              std::string::npos);
}

// The region a band outside the outline paints counts its facets against
// the canvas it is drawn on: a star of 1000 hairline tips, each fanning out
// in some 150 round-join wedges, is too much for a small canvas and fine on
// a larger one.
TEST(Limits, PaintedRegionCountsFacetsAgainstItsCanvas) {
    Contour star;
    for (int i = 0; i < 2000; ++i) {
        const double r = i % 2 ? 10.0 : 30.0, a = i * 3.14159265358979 / 1000;
        star.push_back({64 + r * std::cos(a), 64 + r * std::sin(a)});
    }
    bevelhost::BandOptions band{12.0, false};
    band.placement = bevelhost::BandPlacement::Outer;
    band.join = bevelhost::BandJoin::Round;
    const Shape shape{{star}};
    EXPECT_GT(bevelhost::buildBandFacets(shape, band).size(), bevelhost::maxFacets(32, 32));
    try {
        (void)bevelhost::bandRegions(shape, band, 32, 32);
        ADD_FAILURE() << "no error";
    } catch (const bevelhost::BandError& e) {
        EXPECT_NE(std::string(e.what()).find("the band's corners need"), std::string::npos)
            << e.what();
    }
    const bevelhost::BandRegions regions = bevelhost::bandRegions(shape, band, 256, 256);
    const bevelhost::Bounds b = bevelhost::boundsOf(regions.painted);
    EXPECT_NEAR(b.maxX, 64 + 30 + 12, 0.5);
    EXPECT_NEAR(b.minX, 64 - 30 - 12, 0.5);
}

// The union's work: polygons whose bounds share a 4-pixel cell count as the
// square of their number there, polygons apart one each.
TEST(UnionWork, CountsPolygonsPiledInOneCell) {
    const struct {
        const char* name;
        std::vector<bevelhost::Contour> polygons;
        std::uint64_t work;
    } cases[] = {
        {"apart",
         {rectangle(0.5, 0.5, 2, 2), rectangle(8.5, 0.5, 2, 2), rectangle(0.5, 8.5, 2, 2)},
         3},
        {"piled", {rectangle(0.5, 0.5, 2, 2), rectangle(1, 1, 2, 2), rectangle(1.5, 0.5, 2, 2)}, 9},
        {"over two cells", {rectangle(1, 1, 5, 2), rectangle(2, 1, 5, 2)}, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bevelhost::unionWork(c.polygons, ~std::uint64_t{0}), c.work) << c.name;
    }
    EXPECT_EQ(bevelhost::unionWork(cases[1].polygons, 3), 4u);  // counted no further than the cap
}

// A wide band outside a gear of many fine teeth piles thousands of long
// facets over every place, where uniting them would run for minutes: the
// painted region is left to the nonzero rule over the shape and the facets,
// and an outer band's region to the samples.  The same gear with 50 teeth
// is united.
TEST(UnionWork, AWideBandOverFineTeethIsLeftToTheFillRule) {
    const auto gear = [](int teeth) {
        Contour c;
        for (int i = 0; i < 2 * teeth; ++i) {
            const double r = i % 2 ? 195.0 : 200.0, a = i * 3.14159265358979 / teeth;
            c.push_back({250 + r * std::cos(a), 250 + r * std::sin(a)});
        }
        return Shape{{c}};
    };
    bevelhost::BandOptions band{150.0, false};
    for (auto placement : {bevelhost::BandPlacement::Outer, bevelhost::BandPlacement::Emboss}) {
        band.placement = placement;
        const bool outer = placement == bevelhost::BandPlacement::Outer;
        const bevelhost::BandRegions fine = bevelhost::bandRegions(gear(8000), band, 800, 800);
        EXPECT_GT(fine.painted.contours.size(), 16000u);  // the boundary and every facet
        EXPECT_FALSE(fine.band.has_value());
        EXPECT_EQ(fine.bandOutsideShape, outer);
        const bevelhost::BandRegions coarse = bevelhost::bandRegions(gear(50), band, 800, 800);
        EXPECT_LT(coarse.painted.contours.size(), 10u);
        EXPECT_EQ(coarse.band.has_value(), outer);
        EXPECT_FALSE(coarse.bandOutsideShape);
    }
}

}  // namespace
