// Painted parts put together as one shape: orientForUnion turns each part's
// contours so that the nonzero rule fills what the part's own rule fills,
// and unitedArea adds polygons to a filled boundary, whichever way they run;
// PaintedParts unites many parts piled up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/fill_rules.h"
#include "geometry/painted_parts.h"
#include "geometry/union_orientation.h"
#include "host_support.h"

namespace {

using bevelhost::Contour;
using bevelhost::FillRule;
using bevelhost::Point;
using bevelhost::Shape;
using hosttest::rectangle;
using hosttest::reversed;

double areaOf(const std::vector<Contour>& contours) {
    double area = 0.0;
    for (const Contour& c : contours) area += bevelhost::signedArea(c);
    return area;
}

bool filledByNonZero(const std::vector<Contour>& contours, Point p) {
    return bevelhost::isFilled(Shape{contours, FillRule::NonZero}, p);
}

struct UnionCase {
    std::string name;
    Shape boundary;  // given to unitedArea as filledBoundary makes it
    std::vector<Contour> polygons;
    double area;
    std::vector<Point> inside, outside;
};

// A 30 x 30 square with a 10 x 10 hole in its middle.
Shape squareWithHole() {
    return Shape{{rectangle(0, 0, 30, 30), rectangle(10, 10, 10, 10)}, FillRule::EvenOdd};
}

// Squares of 2 x 2 along x, 1.5 apart, so that each overlaps the next: more
// polygons than unitedArea unites in one run.
std::vector<Contour> overlappingRow(int count) {
    std::vector<Contour> row;
    for (int i = 0; i < count; ++i) row.push_back(rectangle(1.5 * i, 0, 2, 2));
    return row;
}

TEST(UnitedArea, AddsEveryPolygonsInsideToTheBoundary) {
    const Shape square{{rectangle(0, 0, 10, 10)}};
    const std::vector<UnionCase> cases = {
        {"overlapping squares",
         square,
         {rectangle(5, 5, 10, 10)},
         175,
         {{2, 2}, {7, 7}, {12, 12}},
         {{12, 2}, {2, 12}, {16, 16}}},
        {"a polygon running the other way",
         square,
         {reversed(rectangle(5, 5, 10, 10))},
         175,
         {{2, 2}, {7, 7}, {12, 12}},
         {{12, 2}, {2, 12}}},
        {"a polygon inside the boundary",
         square,
         {rectangle(2, 2, 3, 3)},
         100,
         {{3, 3}, {8, 8}},
         {{11, 5}}},
        {"half the hole filled",
         squareWithHole(),
         {rectangle(10, 10, 5, 10)},
         850,
         {{5, 5}, {12, 15}},
         {{17, 15}}},
        {"the hole covered",
         squareWithHole(),
         {rectangle(8, 8, 14, 14)},
         900,
         {{15, 15}, {5, 5}},
         {{31, 15}}},
        {"an island in the hole",
         squareWithHole(),
         {reversed(rectangle(12, 12, 2, 2))},
         804,
         {{13, 13}, {5, 5}},
         {{11, 11}, {18, 18}}},
        {"no polygons", squareWithHole(), {}, 800, {{5, 5}}, {{15, 15}}},
        {"no boundary",
         Shape{},
         {rectangle(0, 0, 10, 10), reversed(rectangle(5, 5, 10, 10))},
         175,
         {{2, 2}, {12, 12}},
         {{12, 2}}},
        {"nothing", Shape{}, {}, 0, {}, {{0.5, 0.5}}},
        {"a row of runs",
         Shape{},
         overlappingRow(11),
         2 * 17,
         {{0.5, 1}, {16.5, 1}},
         {{17.5, 1}, {8, 2.5}}},
    };
    for (const UnionCase& c : cases) {
        const std::vector<Contour> united =
            bevelhost::unitedArea(bevelhost::filledBoundary(c.boundary), c.polygons);
        EXPECT_DOUBLE_EQ(areaOf(united), c.area) << c.name;
        for (Point p : c.inside) EXPECT_TRUE(filledByNonZero(united, p)) << c.name;
        for (Point p : c.outside) EXPECT_FALSE(filledByNonZero(united, p)) << c.name;
    }
}

// The area comes out as filledBoundary gives one: the same number of
// contours as separate pieces and holes, whatever the runs it was united in.
TEST(UnitedArea, GivesOneContourPerPieceAndHole) {
    EXPECT_EQ(bevelhost::unitedArea({}, overlappingRow(11)).size(), 1u);
    std::vector<Contour> apart;
    for (int i = 0; i < 9; ++i) apart.push_back(rectangle(10.0 * i, 0, 2, 2));
    EXPECT_EQ(bevelhost::unitedArea({}, apart).size(), 9u);
    const std::vector<Contour> island = bevelhost::unitedArea(
        bevelhost::filledBoundary(squareWithHole()), {rectangle(12, 12, 2, 2)});
    EXPECT_EQ(island.size(), 3u);
}

// Probes at quarter-pixel offsets over the parts' area, off every outline.
std::vector<Point> probes() {
    std::vector<Point> points;
    for (double y = -1.25; y < 32; y += 1.0) {
        for (double x = -1.25; x < 32; x += 1.0) points.push_back({x, y});
    }
    return points;
}

void expectFillKept(const Shape& original, const Shape& oriented, const std::string& name) {
    EXPECT_EQ(oriented.fillRule, FillRule::NonZero) << name;
    for (Point p : probes()) {
        EXPECT_EQ(bevelhost::isFilled(oriented, p), bevelhost::isFilled(original, p))
            << name << " at " << p.x << ", " << p.y;
        EXPECT_GE(bevelhost::windingNumber(oriented, p), 0) << name << " at " << p.x << ", " << p.y;
    }
}

TEST(OrientForUnion, KeepsWhatEachRuleFillsWithWindingNeverBelowZero) {
    const Contour outer = rectangle(0, 0, 30, 30), middle = rectangle(5, 5, 20, 20),
                  inner = rectangle(10, 10, 10, 10);
    const std::vector<std::pair<std::string, Shape>> cases = {
        {"nonzero, running positive", Shape{{outer}}},
        {"nonzero, running negative", Shape{{reversed(outer)}}},
        {"nonzero with a hole, both turned", Shape{{reversed(outer), inner}}},
        {"even-odd, nested three deep the same way",
         Shape{{reversed(outer), reversed(middle), reversed(inner)}, FillRule::EvenOdd}},
        {"even-odd, nested the other way", Shape{{inner, outer, middle}, FillRule::EvenOdd}},
        {"even-odd, apart and opposite",
         Shape{{rectangle(0, 0, 8, 8), reversed(rectangle(20, 20, 8, 8))}, FillRule::EvenOdd}},
    };
    for (const auto& [name, original] : cases) {
        Shape oriented = original;
        bevelhost::orientForUnion(oriented);
        ASSERT_EQ(oriented.contours.size(), original.contours.size()) << name;
        expectFillKept(original, oriented, name);
    }
}

// Points are kept exactly: a contour is left or reversed, never moved.
TEST(OrientForUnion, ReversesContoursWithoutMovingPoints) {
    const Contour square = rectangle(0.25, 0.75, 7.5, 3);
    Shape positive{{square}};
    bevelhost::orientForUnion(positive);
    Shape negative{{reversed(square)}};
    bevelhost::orientForUnion(negative);
    for (const Shape& s : {positive, negative}) {
        ASSERT_EQ(s.contours.size(), 1u);
        ASSERT_EQ(s.contours[0].size(), square.size());
        for (size_t i = 0; i < square.size(); ++i) {
            EXPECT_EQ(s.contours[0][i].x, square[i].x);
            EXPECT_EQ(s.contours[0][i].y, square[i].y);
        }
    }
}

TEST(OrientForUnion, LeavesEmptyPartsEmpty) {
    for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd}) {
        Shape part{{}, rule};
        bevelhost::orientForUnion(part);
        EXPECT_TRUE(part.contours.empty());
        EXPECT_EQ(part.fillRule, FillRule::NonZero);
    }
}

// What the orientation is for: parts of either rule, each turned, put
// together and filled by the nonzero rule as their union, even where a
// negative part lies over another part's hole.
TEST(OrientForUnion, PartsPutTogetherFillTheirUnion) {
    const Shape ring{{reversed(rectangle(0, 0, 20, 20)), reversed(rectangle(5, 5, 10, 10))},
                     FillRule::EvenOdd};
    const Shape across{{reversed(rectangle(8, 2, 20, 6))}};
    const Shape inHole{{rectangle(9, 9, 2, 2)}, FillRule::EvenOdd};
    Shape together;
    for (Shape part : {ring, across, inHole}) {
        bevelhost::orientForUnion(part);
        for (Contour& c : part.contours) together.contours.push_back(std::move(c));
    }
    for (Point p : probes()) {
        const bool inAny = bevelhost::isFilled(ring, p) || bevelhost::isFilled(across, p) ||
                           bevelhost::isFilled(inHole, p);
        EXPECT_EQ(bevelhost::isFilled(together, p), inAny) << p.x << ", " << p.y;
    }
}

}  // namespace

// Many parts piled up are united two at a time: the same area as the one
// sweep over all of them, with a hole among them kept; a few parts, or
// parts apart, come back as they were given.
TEST(PaintedParts, ManyPilesUniteToTheAreaOfOneSweep) {
    const auto take = [](const std::vector<std::vector<Contour>>& parts) {
        bevelhost::PaintedParts gathered;
        for (const auto& part : parts) gathered.add(part);
        return gathered.take();
    };
    std::vector<std::vector<Contour>> piled;
    std::vector<Contour> all;
    for (int i = 0; i < 300; ++i) {
        // A ring of squares around (50, 50), each repeated, over and over.
        const double a = i * 0.37;
        Shape part{{rectangle(40 + 30 * std::cos(a), 40 + 30 * std::sin(a), 20, 20)}};
        bevelhost::orientForUnion(part);
        piled.push_back(part.contours);
        all.insert(all.end(), part.contours.begin(), part.contours.end());
    }
    const std::vector<Contour> united = take(piled);
    const std::vector<Contour> swept = bevelhost::filledBoundary(Shape{all, FillRule::NonZero});
    EXPECT_NEAR(areaOf(united), areaOf(swept), 1e-6);
    EXPECT_EQ(united.size(), swept.size());  // the ring and its hole
    EXPECT_FALSE(filledByNonZero(united, {60, 60}));
    EXPECT_TRUE(filledByNonZero(united, {50, 85}));

    const std::vector<std::vector<Contour>> few(piled.begin(), piled.begin() + 8);
    const std::vector<Contour> given = take(few);
    ASSERT_EQ(given.size(), 8u);
    ASSERT_EQ(given[3].size(), few[3][0].size());
    for (size_t i = 0; i < given[3].size(); ++i) {
        EXPECT_EQ(given[3][i].x, few[3][0][i].x);
        EXPECT_EQ(given[3][i].y, few[3][0][i].y);
    }
    std::vector<std::vector<Contour>> apart;
    for (int i = 0; i < 300; ++i) apart.push_back({rectangle(i * 3.0, 0, 2, 2)});
    EXPECT_EQ(take(apart).size(), 300u);
}

// Under the nonzero rule many simple contours that all run the same way
// fill their union, united two at a time: the area of the one sweep.  One
// contour running the other way, and the sweep decides alone.
TEST(FilledBoundary, ManyContoursRunningOneWayFillTheAreaOfOneSweep) {
    for (const bool backward : {false, true}) {
        Shape ring{{}, FillRule::NonZero};
        for (int i = 0; i < 300; ++i) {
            const double a = i * 0.37;
            Contour c = rectangle(40 + 30 * std::cos(a), 40 + 30 * std::sin(a), 20, 20);
            ring.contours.push_back(backward ? reversed(c) : c);
        }
        const std::vector<Contour> united = bevelhost::filledBoundary(ring);
        const std::vector<Contour> swept = bevelhost::filledBoundaryResolvingCrossings(ring);
        EXPECT_NEAR(areaOf(united), areaOf(swept), 1e-6) << backward;
        EXPECT_EQ(united.size(), 2u) << backward;  // the ring and its hole
    }
    Shape holed{{}, FillRule::NonZero};
    for (int i = 0; i < 300; ++i) holed.contours.push_back(rectangle(i * 0.5, 0, 20, 20));
    holed.contours.push_back(reversed(rectangle(5, 5, 4, 4)));
    const std::vector<Contour> swept = bevelhost::filledBoundaryResolvingCrossings(holed);
    EXPECT_EQ(bevelhost::filledBoundary(holed).size(), swept.size());
    EXPECT_NEAR(areaOf(bevelhost::filledBoundary(holed)), areaOf(swept), 1e-9);
}
