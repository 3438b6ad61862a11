// Curves flattened finely enough by their turn that the band's light does not
// step from one facet to the next: along a circle at the band's middle, each
// pixel's light stays within a level of the light on the exact curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "bevelhost/path.h"
#include "bevelhost/render.h"

namespace {

using bevelhost::Point;

constexpr double kPi = 3.14159265358979323846;

// How a circle is given: the three kinds of curve the builder flattens.
enum class CircleKind { Arcs, Cubics, Quadratics };

// The circle's pieces as Bézier curves (none for arcs, which are exact),
// counterclockwise from angle 0.
std::vector<bevelhost::Bezier> circlePieces(CircleKind kind, Point c, double r) {
    auto at = [&](double a, double radius) {
        return Point{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
    };
    std::vector<bevelhost::Bezier> pieces;
    if (kind == CircleKind::Cubics) {
        constexpr double kQuarter = 0.5522847498307936;
        for (int q = 0; q < 4; ++q) {
            const double a0 = q * kPi / 2.0, a1 = a0 + kPi / 2.0;
            const double k = kQuarter * r;
            pieces.push_back({{at(a0, r), at(a0, r) + k * Point{-std::sin(a0), std::cos(a0)},
                               at(a1, r) - k * Point{-std::sin(a1), std::cos(a1)}, at(a1, r)},
                              3});
        }
    } else if (kind == CircleKind::Quadratics) {
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4.0;
            const Point end = at(a + kPi / 4.0, r);
            pieces.push_back({{at(a, r), at(a + kPi / 8.0, r / std::cos(kPi / 8.0)), end, end}, 2});
        }
    }
    return pieces;
}

bevelhost::Shape circle(CircleKind kind, Point c, double r) {
    bevelhost::PathBuilder path;
    path.moveTo({c.x + r, c.y});
    if (kind == CircleKind::Arcs) {
        path.arcTo(r, r, 0, false, true, {c.x - r, c.y});
        path.arcTo(r, r, 0, false, true, {c.x + r, c.y});
    }
    for (const bevelhost::Bezier& b : circlePieces(kind, c, r)) {
        if (b.degree == 2) {
            path.quadTo(b.p[1], b.p[2]);
        } else {
            path.cubicTo(b.p[1], b.p[2], b.p[3]);
        }
    }
    return bevelhost::Shape{path.finish(), bevelhost::FillRule::NonZero};
}

// The outward normal of the exact curve nearest to p: the circle's own for
// arcs, else the nearest point of the pieces, found coarsely and refined.
Point exactNormal(const std::vector<bevelhost::Bezier>& pieces, Point centre, Point p) {
    if (pieces.empty()) {
        const Point d = p - centre;
        return (1.0 / std::hypot(d.x, d.y)) * d;
    }
    auto distance2 = [&](const bevelhost::Bezier& b, double t) {
        const Point d = b.at(t) - p;
        return d.x * d.x + d.y * d.y;
    };
    const bevelhost::Bezier* best = &pieces[0];
    double bestT = 0.0, bestD = distance2(pieces[0], 0.0);
    constexpr int kCoarse = 64;
    for (const bevelhost::Bezier& b : pieces) {
        for (int i = 0; i <= kCoarse; ++i) {
            const double t = static_cast<double>(i) / kCoarse;
            if (const double d = distance2(b, t); d < bestD) {
                best = &b;
                bestT = t;
                bestD = d;
            }
        }
    }
    double lo = std::max(0.0, bestT - 1.0 / kCoarse), hi = std::min(1.0, bestT + 1.0 / kCoarse);
    for (int i = 0; i < 60; ++i) {
        const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
        if (distance2(*best, m1) < distance2(*best, m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    const Point t = best->tangent(0.5 * (lo + hi));
    Point n{t.y, -t.x};
    if (dot(n, p - centre) < 0.0) n = -1.0 * n;
    return (1.0 / std::hypot(n.x, n.y)) * n;
}

struct Pixel {
    int x;
    int y;
};

// A circle of radius `radius` with its band inside, seen through a canvas
// that shows the part within `halfAngle` of the +x axis (all of it for small
// circles), so that large circles stay cheap.
struct CircleView {
    bevelhost::PreparedShape prepared;
    std::vector<bevelhost::Bezier> pieces;
    Point centre;
    double midRadius;
    double halfAngle;
};

CircleView circleView(CircleKind kind, double radius, double band) {
    const double halfAngle = radius <= 200.0 ? kPi : 24.0 * kPi / 180.0;
    const double inner = radius - band;
    const double left = halfAngle >= kPi / 2.0 ? radius : -inner * std::cos(halfAngle);
    const double top = halfAngle >= kPi / 2.0 ? radius : radius * std::sin(halfAngle);
    const Point centre{std::floor(left) + 4.0, std::floor(top) + 4.0};
    const int width = static_cast<int>(std::ceil(centre.x + radius)) + 4;
    const int height = static_cast<int>(2.0 * centre.y);
    bevelhost::BandOptions options;
    options.width = band;
    return {bevelhost::prepareShape(circle(kind, centre, radius), width, height, options),
            circlePieces(kind, centre, radius), centre, radius - band / 2.0, halfAngle};
}

// The distinct pixels along the band's middle circle, in order.
std::vector<Pixel> walk(const CircleView& view, const bevelhost::BevelMap& map) {
    std::vector<Pixel> out;
    const double r = view.midRadius;
    const int steps = static_cast<int>(8.0 * r * view.halfAngle) + 8;
    for (int k = 0; k < steps; ++k) {
        const double a = -view.halfAngle + 2.0 * view.halfAngle * k / steps;
        const int x = static_cast<int>(std::floor(view.centre.x + r * std::cos(a)));
        const int y = static_cast<int>(std::floor(view.centre.y + r * std::sin(a)));
        const bool seen = !out.empty() && out.back().x == x && out.back().y == y;
        if (!seen && x >= 0 && y >= 0 && x < map.width && y < map.height) out.push_back({x, y});
    }
    return out;
}

// The light the pixel would have on the exact curve at the same position
// across the band: one facet leaning along the curve's normal nearest to
// the pixel, its outer line as far from the pixel as the drawn position
// says, drawn into a map of that one pixel.
double exactLight(const CircleView& view, double band, int x, int y, uint16_t position, int style,
                  bevelhost::Light light) {
    const Point pixel{x + 0.5, y + 0.5};
    const Point out = exactNormal(view.pieces, view.centre, pixel);
    const Point along{-out.y, out.x};
    const Point touch = Point{0.5, 0.5} + (band * position / 1023.0) * out;
    bevelhost::Facet f;
    f.points = {touch - 4.0 * along, touch + 4.0 * along, touch + 4.0 * along - band * out,
                touch - 4.0 * along - band * out};
    f.nx = out.x;  // a raised band inside the outline leans out toward it
    f.ny = out.y;
    bevelhost::BevelMap one{1, 1, {0xff, 0xff, 0, 0}};
    bevelhost::fillFacets(one, {f}, style, light);
    return one.intensity(0, 0);
}

// How far the drawn light departs from the exact curve's, at the worst
// pixel, and the largest step between neighbouring pixels.
struct Departure {
    double largest = 0.0;
    double largestStep = 0.0;
};

Departure departure(const CircleView& view, double band, int style, bevelhost::Light light) {
    const bevelhost::BevelMap map = bevelhost::drawMap(view.prepared, style, light);
    Departure d;
    const std::vector<Pixel> pixels = walk(view, map);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const Pixel& p = pixels[i];
        const double exact = exactLight(view, band, p.x, p.y, map.position(p.x, p.y), style, light);
        d.largest = std::max(d.largest, std::abs(map.intensity(p.x, p.y) - exact));
        if (i > 0) {
            const Pixel& q = pixels[i - 1];
            const double step = std::abs(map.intensity(p.x, p.y) - map.intensity(q.x, q.y));
            d.largestStep = std::max(d.largestStep, step);
        }
    }
    return d;
}

struct CircleCase {
    CircleKind kind;
    double radius;
    double band;
    // The facets keep within half a level of the exact light, and both maps
    // round down to whole levels.  On the smallest circle the chords stop
    // at a quarter pixel (kShortestTurnChord), 1.4 degrees: a sample's worth
    // of the light's change along it.
    double mostDeparture;
};

// Every band pixel along a circle at the band's middle within a level of
// the exact curve's light, for the plane and the quarter arc (whose normal
// leans 30 degrees there), under lights from eight sides tilted up to 40
// degrees (beyond 45 the light's foot steps whatever the facets; see
// kMaxFacetTurn).  Where the plane's facets are wider than a pixel and its
// light changes by much less than a level per pixel, neighbours differ by
// at most one level.
TEST(CurveSmoothness, BandPixelsAlongACircleFollowTheExactCurvesLight) {
    const CircleCase cases[] = {
        {CircleKind::Arcs, 10.0, 5.0, 2.0},         {CircleKind::Cubics, 40.0, 16.0, 1.0},
        {CircleKind::Quadratics, 135.0, 40.0, 1.0}, {CircleKind::Arcs, 400.0, 40.0, 1.0},
        {CircleKind::Cubics, 2000.0, 40.0, 1.0},    {CircleKind::Quadratics, 2000.0, 60.0, 1.0},
    };
    for (const CircleCase& c : cases) {
        const CircleView view = circleView(c.kind, c.radius, c.band);
        for (int style : {0, 4}) {
            for (float tilt : {20.0f, 40.0f}) {
                for (int azimuth = 0; azimuth < 360; azimuth += 45) {
                    const bevelhost::Light light{static_cast<float>(azimuth), tilt};
                    const Departure d = departure(view, c.band, style, light);
                    const std::string where =
                        "kind " + std::to_string(static_cast<int>(c.kind)) + ", radius " +
                        std::to_string(c.radius) + ", style " + std::to_string(style) +
                        ", azimuth " + std::to_string(azimuth) + ", tilt " + std::to_string(tilt);
                    EXPECT_LE(d.largest, c.mostDeparture) << where;
                    if (style == 0 && c.radius >= 400.0) {
                        EXPECT_LE(d.largestStep, 1.0) << where;
                    }
                }
            }
        }
    }
}

}  // namespace
