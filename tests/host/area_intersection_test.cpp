// The common area of two areas, against areas worked out by hand: squares
// that overlap, one inside the other (no sweep needed), apart, a ring's
// hole, and a large area cut down to a small one's neighbourhood.
#include "geometry/area_intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bevelhost/geometry.h"

namespace {

using bevelhost::Contour;
using bevelhost::Point;

Contour square(double x, double y, double side) {
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

Contour reversed(Contour c) { return {c.rbegin(), c.rend()}; }

double areaOf(const std::vector<Contour>& contours) {
    double a = 0.0;
    for (const Contour& c : contours) a += bevelhost::signedArea(c);
    return std::abs(a);
}

Contour circle(Point centre, double r, int n) {
    Contour c;
    for (int i = 0; i < n; ++i) {
        const double t = 2.0 * 3.14159265358979323846 * i / n;
        c.push_back({centre.x + r * std::cos(t), centre.y + r * std::sin(t)});
    }
    return c;
}

TEST(AreaIntersection, CommonAreaOfTwoAreas) {
    const std::vector<Contour> ring{square(0, 0, 30), reversed(square(10, 10, 10))};
    const struct {
        const char* name;
        std::vector<Contour> a, b;
        double area;
        size_t swept;  // points through the sweeps, 0 where one point decides
    } cases[] = {
        {"overlapping squares", {square(0, 0, 10)}, {square(5, 5, 10)}, 25, 8},
        {"one inside the other", {square(0, 0, 100)}, {square(40, 40, 10)}, 100, 0},
        {"apart", {square(0, 0, 10)}, {square(50, 0, 10)}, 0, 0},
        {"inside the ring's hole", ring, {square(12, 12, 5)}, 0, 0},
        {"across the ring's hole", ring, {square(5, 5, 20)}, 400 - 100, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t swept = 99;
        const std::vector<Contour> common = bevelhost::intersectionOf(c.a, c.b, &swept);
        EXPECT_NEAR(areaOf(common), c.area, 1e-6);
        EXPECT_EQ(swept, c.swept);
        EXPECT_NEAR(areaOf(bevelhost::intersectionOf(c.b, c.a)), c.area, 1e-6);
    }
}

// A small square on the edge of a circle of 4096 points: only the few
// points near the square go through the sweep, and the common area is the
// square's part inside the circle.
TEST(AreaIntersection, ALargeAreaIsCutToTheSmallOnesNeighbourhood) {
    const std::vector<Contour> disc{circle({0, 0}, 1000, 4096)};
    size_t swept = 0;
    const std::vector<Contour> common =
        bevelhost::intersectionOf(disc, {square(995, -5, 10)}, &swept);
    EXPECT_LT(swept, 64u);
    const bevelhost::Shape shape{common, bevelhost::FillRule::NonZero};
    EXPECT_TRUE(bevelhost::isFilled(shape, {997, 0}));
    EXPECT_FALSE(bevelhost::isFilled(shape, {1003, 0}));
    EXPECT_NEAR(areaOf(common), 50.0, 0.5);  // half the square, the arc nearly straight
}

}  // namespace
