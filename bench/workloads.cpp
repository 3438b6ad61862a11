/*
 * Builds lists of quads in pixel doubles and turns them into 16.16 fixed point as the last step.
 * The band is traced as a rounded star, resampled into equal steps and given one quad per step,
 * while the other two workloads place their quads on a grid by arithmetic. Nothing is random, so
 * repeated runs paint the same facets. The gradient helper goes the other way, from a finished
 * quad back to pixels.
 */
#include "workloads.h"

#include <cmath>

namespace bench {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
    double x, y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y}; }
double length(Vec a) { return std::hypot(a.x, a.y); }
// The vector must not have zero length: the division would turn both parts into NaN.
Vec normalized(Vec a) { return (1.0 / length(a)) * a; }

int32_t toFixed16(double v) { return static_cast<int32_t>(std::lround(v * 65536.0)); }

// In each workload P0-P1 is the side the facet leans towards, and lean is a unit vector pointing
// out across it. gradientLineOf relies on that order to measure inward from P0.
Quad makeQuad(Vec p0, Vec p1, Vec p2, Vec p3, Vec lean) {
    return Quad{{toFixed16(p0.x), toFixed16(p0.y), toFixed16(p1.x), toFixed16(p1.y),
                 toFixed16(p2.x), toFixed16(p2.y), toFixed16(p3.x), toFixed16(p3.y)},
                lean.x,
                lean.y};
}

// The star's outline with each corner rounded by a quadratic curve, as a
// dense closed polyline.
std::vector<Vec> roundedStarOutline(Vec centre, int points, double outer, double inner,
                                    double rounding) {
    const int corners = 2 * points;
    std::vector<Vec> vertex(corners);
    for (int k = 0; k < corners; ++k) {
        const double a = k * kPi / points;
        const double r = k % 2 == 0 ? outer : inner;
        vertex[k] = centre + Vec{r * std::cos(a), r * std::sin(a)};
    }
    std::vector<Vec> outline;
    constexpr int kCurveSteps = 8;
    for (int k = 0; k < corners; ++k) {
        const Vec v = vertex[k];
        // Adding corners before the remainder keeps the index from going negative at k = 0.
        const Vec in = normalized(v - vertex[(k + corners - 1) % corners]);
        const Vec out = normalized(vertex[(k + 1) % corners] - v);
        // The curve starts rounding pixels before the corner and ends as far after it, so rounding
        // must stay below half the shortest side or neighbouring curves would cross.
        const Vec a = v - rounding * in;
        const Vec b = v + rounding * out;
        for (int s = 0; s <= kCurveSteps; ++s) {
            const double t = static_cast<double>(s) / kCurveSteps;
            outline.push_back((1 - t) * (1 - t) * a + 2 * t * (1 - t) * v + t * t * b);
        }
    }
    return outline;
}

// count + 1 points at equal distances along the closed polyline.
std::vector<Vec> resampleClosed(const std::vector<Vec>& line, int count) {
    // at[i] is the distance travelled to point i, and the last entry is the whole perimeter,
    // closing segment included.
    std::vector<double> at(line.size() + 1, 0.0);
    for (size_t i = 0; i < line.size(); ++i) {
        at[i + 1] = at[i] + length(line[(i + 1) % line.size()] - line[i]);
    }
    std::vector<Vec> result;
    // Distances only grow with i, so the segment index moves forward and one pass is enough.
    size_t segment = 0;
    for (int i = 0; i <= count; ++i) {
        const double d = at.back() * i / count;
        while (segment + 1 < line.size() && at[segment + 1] < d) ++segment;
        const Vec a = line[segment];
        const Vec b = line[(segment + 1) % line.size()];
        const double span = at[segment + 1] - at[segment];
        // Repeated points give a segment of zero length, which must not be divided by.
        const double t = span > 0 ? (d - at[segment]) / span : 0.0;
        result.push_back(a + t * (b - a));
    }
    return result;
}

}  // namespace

Workload makeBandWorkload() {
    constexpr int kQuads = 3000;
    constexpr double kOverlap = 1.0;  // pixels each end reaches into its neighbour
    Workload w{"band", 1024, 1024, {}};
    const std::vector<Vec> outer =
        resampleClosed(roundedStarOutline({512, 512}, 64, 490, 400, 6), kQuads);
    for (int i = 0; i < kQuads; ++i) {
        const Vec along = normalized(outer[i + 1] - outer[i]);
        // The vertices run by increasing angle, so the shape lies to the left
        // of the direction of travel.
        const Vec in = {-along.y, along.x};
        // Five full waves around the outline: i = 150 gives sin(pi / 2), the full 24 px.
        const double width = 20.0 + 4.0 * std::sin(10.0 * kPi * i / kQuads);
        const Vec p0 = outer[i] - kOverlap * along;
        const Vec p1 = outer[i + 1] + kOverlap * along;
        w.quads.push_back(makeQuad(p0, p1, p1 + width * in, p0 + width * in, -1.0 * in));
    }
    return w;
}

Workload makeBigWorkload() {
    constexpr int kCells = 4;
    constexpr double kCell = 512.0;
    Workload w{"big", 2048, 2048, {}};
    for (int k = 0; k < kCells * kCells; ++k) {
        const double angle = (k * 22.5 + 7.0) * kPi / 180.0;
        const double c = std::cos(angle), s = std::sin(angle);
        // A square turned by the angle reaches half * (|c| + |s|) from its centre along each axis.
        // At 7 degrees the sum is about 1.114, so half is about 227.7 and the reach 253.8, inside
        // the cell's 256.
        const double half = 0.5 * kCell / (std::fabs(c) + std::fabs(s)) - 2.0;
        const Vec centre = {(k % kCells + 0.5) * kCell, (k / kCells + 0.5) * kCell};
        auto corner = [&](double u, double v) {
            return centre + Vec{c * u - s * v, s * u + c * v};
        };
        w.quads.push_back(makeQuad(corner(-half, -half), corner(half, -half), corner(half, half),
                                   corner(-half, half), Vec{s, -c}));
    }
    return w;
}

Workload makeTinyWorkload() {
    constexpr int kQuads = 100000;
    constexpr int kColumns = 512, kRows = 128;  // one layer of 2 x 8 cells covers the target
    Workload w{"tiny", 1024, 1024, {}};
    for (int k = 0; k < kQuads; ++k) {
        const double x = (k % kColumns) * 2.0;
        // Integer division picks row and layer. Quad 65536 begins the second layer at x = 0, y =
        // 4, so that layer straddles the rows of the first.
        const double y = (k / kColumns % kRows) * 8.0 + 4.0 * (k / (kColumns * kRows));
        w.quads.push_back(makeQuad({x, y + 8}, {x, y}, {x + 2, y}, {x + 2, y + 8}, {-1, 0}));
    }
    return w;
}

// Projects P2 - P0 onto the unit normal of P0-P1, which must be distinct points. For P0 (0, 8), P1
// (0, 0), P2 (2, 0) the normal is (1, 0), the projection 2 and the inner point (2, 8).
GradientLine gradientLineOf(const Quad& q) {
    const Vec p0 = {q.points[0] / 65536.0, q.points[1] / 65536.0};
    const Vec p1 = {q.points[2] / 65536.0, q.points[3] / 65536.0};
    const Vec p2 = {q.points[4] / 65536.0, q.points[5] / 65536.0};
    const Vec u = normalized(p1 - p0);
    const Vec across = {-u.y, u.x};
    const Vec d = p2 - p0;
    const Vec inner = p0 + (d.x * across.x + d.y * across.y) * across;
    return {p0.x, p0.y, inner.x, inner.y};
}

}  // namespace bench
