// The sweep that finds outlines without crossings, and the fill rules'
// fast path through it: on small shapes with and without crossings the
// result must be the polygon library's, contour for contour, point for point.
#include "geometry/uncrossed_contours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "geometry/fill_rules.h"

namespace {

using bevelhost::Contour;
using bevelhost::ContourWindings;
using bevelhost::FillRule;
using bevelhost::GridVertex;
using bevelhost::Shape;
using Grid = std::vector<std::vector<GridVertex>>;

std::vector<GridVertex> square(int x, int y, int side, bool positive = true) {
    std::vector<GridVertex> s{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    if (!positive) std::swap(s[1], s[3]);
    return s;
}

TEST(UncrossedContours, WindingsOnEitherSideOfNestedContours) {
    const struct {
        const char* name;
        Grid contours;
        std::vector<ContourWindings> windings;  // outside, inside, depth
    } cases[] = {
        {"one square", {square(0, 0, 10)}, {{0, 1, 0}}},
        {"square with hole", {square(0, 0, 10), square(2, 2, 4, false)}, {{0, 1, 0}, {1, 0, 1}}},
        {"hole listed first", {square(2, 2, 4, false), square(0, 0, 10)}, {{1, 0, 1}, {0, 1, 0}}},
        {"same way twice", {square(0, 0, 10), square(2, 2, 4)}, {{0, 1, 0}, {1, 2, 1}}},
        {"side by side", {square(0, 0, 4), square(6, 0, 4, false)}, {{0, 1, 0}, {0, -1, 0}}},
        {"three deep, negative outside",
         {square(0, 0, 30, false), square(5, 5, 20, false), square(10, 10, 5)},
         {{0, -1, 0}, {-1, -2, 1}, {-2, -1, 2}}},
        // Vertical and collinear edges, an inner contour starting on the
        // outer's leftmost x.
        {"collinear points, shared x",
         {{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}, {{0, 20}, {0, 30}, {-5, 25}}},
         {{0, 1, 0}, {0, 1, 0}}},
        {"a dot has no edge", {square(0, 0, 10), {{3, 3}}}, {{0, 1, 0}, {0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto w = bevelhost::uncrossedWindings(c.contours);
        ASSERT_TRUE(w.has_value());
        ASSERT_EQ(w->size(), c.windings.size());
        for (size_t i = 0; i < c.windings.size(); ++i) {
            EXPECT_EQ((*w)[i].outside, c.windings[i].outside) << "contour " << i;
            EXPECT_EQ((*w)[i].inside, c.windings[i].inside) << "contour " << i;
            EXPECT_EQ((*w)[i].depth, c.windings[i].depth) << "contour " << i;
        }
    }
}

TEST(UncrossedContours, AnyContactLeavesItToThePolygonLibrary) {
    const struct {
        const char* name;
        Grid contours;
    } cases[] = {
        {"crossing squares", {square(0, 0, 10), square(5, 5, 10)}},
        {"corners touching", {square(0, 0, 10), square(10, 10, 10)}},
        {"corner on a side", {square(0, 0, 10), {{10, 5}, {20, 0}, {20, 10}}}},
        {"sides overlapping", {square(0, 0, 10), square(10, 2, 5)}},
        {"bow tie", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}},
        {"touches itself", {{{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}}}},
        {"spike back along a side", {{{0, 0}, {10, 0}, {5, 0}, {5, 10}}}},
        {"there and back", {{{0, 0}, {10, 10}}}},
        // The polygon library joins a vertex to an edge through the grid
        // cell above and right of it: a sliver of one cell would vanish.
        {"edge through the cell of another vertex",
         {{{-3328, -3840}, {-3328, -3838}, {-3329, -3840}, {7936, 28416}, {0, 0}}}},
        {"edge past a vertex of another contour, a cell away",
         {{{0, 0}, {100, 0}, {100, 100}}, {{50, 49}, {60, 40}, {70, 40}}}},
        {"inside edge through a vertex", {{{0, 0}, {10, 0}, {10, 10}}, {{2, 0}, {4, -3}, {6, 3}}}},
        {"beyond the exact range", {square(0, 0, bevelhost::kMaxSweepCoordinate + 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(bevelhost::uncrossedWindings(c.contours).has_value());
    }
}

// A star-shaped polygon around (cx, cy) with radii in [r0, r1], its points
// on a grid coarse enough for vertical, horizontal and collinear edges.
Contour star(std::mt19937& random, double cx, double cy, double r0, double r1, int points,
             bool positive) {
    std::uniform_real_distribution<double> radius(r0, r1);
    Contour c;
    for (int i = 0; i < points; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * i / points;
        const double r = radius(random);
        c.push_back({std::round((cx + r * std::cos(a)) * 4.0) / 4.0,
                     std::round((cy + r * std::sin(a)) * 4.0) / 4.0});
    }
    if (!positive) std::reverse(c.begin(), c.end());
    return c;
}

// Stars nested in one another or apart, either way round, and at times
// overlapping; or a few points anywhere in a small box, on a grid of a
// half pixel or of a few fill-grid cells (vertices a cell or two from
// edges, where the polygon library joins them).
Shape randomShape(std::mt19937& random) {
    std::uniform_int_distribution<int> pick(0, 99);
    Shape s{{}, pick(random) % 2 ? FillRule::EvenOdd : FillRule::NonZero};
    if (pick(random) < 15) {
        std::uniform_int_distribution<int> cell(0, 40);
        for (int k = 1 + pick(random) % 2; k > 0; --k) {
            Contour c;
            for (int n = 3 + pick(random) % 4; n > 0; --n) {
                c.push_back({cell(random) / 1024.0, cell(random) / 1024.0});
            }
            s.contours.push_back(c);
        }
        return s;
    }
    if (pick(random) < 20) {
        std::uniform_int_distribution<int> coordinate(0, 12);
        const int contours = 1 + pick(random) % 3;
        for (int k = 0; k < contours; ++k) {
            Contour c;
            for (int n = 3 + pick(random) % 5; n > 0; --n) {
                c.push_back({coordinate(random) * 0.5, coordinate(random) * 0.5});
            }
            s.contours.push_back(c);
        }
        return s;
    }
    const int groups = 1 + pick(random) % 3;
    for (int g = 0; g < groups; ++g) {
        const double cx = 20.0 + 30.0 * g + (pick(random) < 10 ? 12.0 : 0.0);
        const double cy = 20.0 + pick(random) % 3;
        double outer = 14.0;
        for (int depth = 1 + pick(random) % 3; depth > 0 && outer > 3.0; --depth) {
            const double inner = outer * 0.55;
            s.contours.push_back(
                star(random, cx, cy, inner, outer, 3 + pick(random) % 9, pick(random) % 2 == 0));
            outer = inner * 0.9;
        }
    }
    return s;
}

std::vector<std::vector<GridVertex>> onGrid(const Shape& s) {
    Grid grid;
    for (const Contour& c : s.contours) {
        std::vector<GridVertex> g;
        for (const auto& p : c) {
            const GridVertex v{static_cast<std::int32_t>(std::nearbyint(p.x * 1024.0)),
                               static_cast<std::int32_t>(std::nearbyint(p.y * 1024.0))};
            if (g.empty() || !(g.back() == v)) g.push_back(v);
        }
        while (g.size() > 1 && g.back() == g.front()) g.pop_back();
        grid.push_back(g);
    }
    return grid;
}

// Depth by the plain test: how many other contours hold a contour's first
// point.
void expectDepthsByPointTests(const Shape& s, const std::vector<ContourWindings>& windings,
                              int round) {
    for (size_t i = 0; i < s.contours.size(); ++i) {
        int depth = 0;
        for (size_t j = 0; j < s.contours.size(); ++j) {
            const Shape other{{s.contours[j]}, FillRule::EvenOdd};
            if (j != i && bevelhost::isFilled(other, s.contours[i][0])) ++depth;
        }
        EXPECT_EQ(windings[i].depth, depth) << "round " << round << " contour " << i;
    }
}

TEST(UncrossedContours, FastPathGivesThePolygonLibrarysContours) {
    std::mt19937 random(20270101);
    int uncrossed = 0, crossed = 0;
    for (int round = 0; round < 4000; ++round) {
        const Shape s = randomShape(random);
        const auto windings = bevelhost::uncrossedWindings(onGrid(s));
        (windings ? uncrossed : crossed) += 1;
        if (windings) expectDepthsByPointTests(s, *windings, round);
        const std::vector<Contour> fast = bevelhost::filledBoundary(s);
        const std::vector<Contour> full = bevelhost::filledBoundaryResolvingCrossings(s);
        ASSERT_EQ(fast.size(), full.size()) << "round " << round;
        for (size_t k = 0; k < fast.size(); ++k) {
            ASSERT_EQ(fast[k].size(), full[k].size()) << "round " << round << " contour " << k;
            for (size_t i = 0; i < fast[k].size(); ++i) {
                ASSERT_EQ(fast[k][i].x, full[k][i].x) << "round " << round;
                ASSERT_EQ(fast[k][i].y, full[k][i].y) << "round " << round;
            }
        }
    }
    // Both paths taken often enough for the comparison to mean something.
    EXPECT_GT(uncrossed, 1000);
    EXPECT_GT(crossed, 500);
}

}  // namespace
