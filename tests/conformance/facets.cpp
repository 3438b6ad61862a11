#include "facets.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace bevel_conformance {

namespace {

constexpr int32_t kPixel = 65536;
constexpr int32_t kHalfPixel = 32768;

struct Point {
    int32_t x, y;
};

// A sub-pixel offset: on a pixel edge, on a centre, a few units off a centre
// (the rounding ties), or anywhere.
int32_t subPixel(SeededRandom& rng) {
    const uint32_t kind = rng.below(100);
    if (kind < 20) return 0;
    if (kind < 35) return kHalfPixel;
    if (kind < 40) return kHalfPixel + rng.between(-3, 3);
    return rng.between(0, kPixel - 1);
}

// Margin around the focus box: mostly a few pixels, sometimes thousands.
int32_t margin(SeededRandom& rng) {
    const uint32_t kind = rng.below(100);
    if (kind < 80) return 8;
    if (kind < 95) return 64;
    return 3000;
}

// Draws are sequenced statement by statement throughout: the operands of one
// expression may be evaluated in any order.
int32_t coordinate(SeededRandom& rng, int32_t lo, int32_t hi) {
    const int32_t pixel = rng.between(lo, hi);
    return pixel * kPixel + subPixel(rng);
}

Point pointNear(SeededRandom& rng, const FocusBox& f, int32_t m) {
    return {coordinate(rng, f.x0 - m, f.x1 + m), coordinate(rng, f.y0 - m, f.y1 + m)};
}

// A random Fixed16 vector of up to `pixels` pixels in each component.
Point vectorUpTo(SeededRandom& rng, int32_t pixels) {
    return {rng.between(-pixels * kPixel, pixels * kPixel),
            rng.between(-pixels * kPixel, pixels * kPixel)};
}

Point add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

// A unit direction from a random integer vector; sqrt and division are
// correctly rounded everywhere, unlike sine and cosine.
void unitDirection(SeededRandom& rng, double& nx, double& ny) {
    int32_t a = 0, b = 0;
    while (a == 0 && b == 0) {
        a = rng.between(-1000, 1000);
        b = rng.between(-1000, 1000);
    }
    const double length = std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b);
    nx = a / length;
    ny = b / length;
}

void direction(SeededRandom& rng, Facet& facet) {
    const uint32_t kind = rng.below(100);
    if (kind < 70) return unitDirection(rng, facet.nx, facet.ny);
    if (kind < 85) {
        const double kDiagonal = std::sqrt(0.5);
        const double kAxes[][2] = {{1, 0},
                                   {-1, 0},
                                   {0, 1},
                                   {0, -1},
                                   {0.6, -0.8},
                                   {-0.8, 0.6},
                                   {kDiagonal, kDiagonal},
                                   {-kDiagonal, kDiagonal}};
        const auto& axis = rng.pick(kAxes);
        facet.nx = axis[0];
        facet.ny = axis[1];
        return;
    }
    if (kind < 95) {  // not of unit length
        const double kScales[] = {0.0, 0.5, 1.5, 2.0};
        unitDirection(rng, facet.nx, facet.ny);
        const double scale = rng.pick(kScales);
        facet.nx *= scale;
        facet.ny *= scale;
        return;
    }
    const double kExtremes[][2] = {{std::numeric_limits<double>::quiet_NaN(), 0.0},
                                   {1e300, -1e300},
                                   {-1e300, 0.5},
                                   {1e-300, 1e-300}};
    const auto& extreme = rng.pick(kExtremes);
    facet.nx = extreme[0];
    facet.ny = extreme[1];
}

void setPoints(Facet& facet, std::initializer_list<Point> points) {
    int i = 0;
    for (Point p : points) {
        facet.points[i++] = p.x;
        facet.points[i++] = p.y;
    }
    facet.quad = points.size() == 4;
}

// A quad as hosts cut it: outer line P0-P1, inner line P3-P2 parallel to it,
// with the direction leaning across the band or anywhere.
void bandQuad(SeededRandom& rng, const FocusBox& f, Facet& facet) {
    const Point p0 = pointNear(rng, f, margin(rng));
    const Point along = vectorUpTo(rng, rng.between(1, 48));
    // Across the band: the perpendicular, scaled by k/16 so that it stays an
    // exact integer vector and P3-P2 stays exactly parallel to P0-P1.
    const int32_t k = rng.between(-16, 16);
    const Point across = {-along.y / 16 * k, along.x / 16 * k};
    const Point p1 = add(p0, along);
    const Point p2 = add(p1, across);
    Point p3 = add(p0, across);
    if (rng.percent(15)) p3 = add(p3, vectorUpTo(rng, 2));  // off the inner line
    if (rng.percent(30)) {
        setPoints(facet, {p1, p0, p3, p2});  // the same band, walked the other way
    } else {
        setPoints(facet, {p0, p1, p2, p3});
    }
    direction(rng, facet);
}

void bowTie(SeededRandom& rng, const FocusBox& f, Facet& facet) {
    bandQuad(rng, f, facet);
    for (int i = 4; i < 6; ++i) {
        const int32_t t = facet.points[i];
        facet.points[i] = facet.points[i + 2];
        facet.points[i + 2] = t;
    }
}

void randomTriangle(SeededRandom& rng, const FocusBox& f, Facet& facet) {
    const int32_t m = margin(rng);
    setPoints(facet, {pointNear(rng, f, m), pointNear(rng, f, m), pointNear(rng, f, m)});
    direction(rng, facet);
}

void randomQuad(SeededRandom& rng, const FocusBox& f, Facet& facet) {
    const int32_t m = margin(rng);
    setPoints(facet, {pointNear(rng, f, m), pointNear(rng, f, m), pointNear(rng, f, m),
                      pointNear(rng, f, m)});
    direction(rng, facet);
}

void degenerateTriangle(SeededRandom& rng, const FocusBox& f, Facet& facet) {
    const Point a = pointNear(rng, f, 8);
    const Point b = add(a, vectorUpTo(rng, 16));
    const Point c = pointNear(rng, f, 8);
    const Point beyond = add(b, {b.x - a.x, b.y - a.y});  // on the line a-b
    switch (rng.below(3)) {
        case 0:
            setPoints(facet, {c, a, a});
            break;  // P1 = P2
        case 1:
            setPoints(facet, {a, a, c});
            break;  // P0 = P1
        default:
            setPoints(facet, {a, b, beyond});
            break;  // collinear
    }
    direction(rng, facet);
}

void degenerateQuad(SeededRandom& rng, const FocusBox& f, Facet& facet) {
    const Point a = pointNear(rng, f, 8);
    const Point b = add(a, vectorUpTo(rng, 16));
    const Point other = pointNear(rng, f, 8);
    const Point onLine = add(a, {(b.x - a.x) * 3, (b.y - a.y) * 3});
    switch (rng.below(3)) {
        case 0:
            setPoints(facet, {a, a, other, b});
            break;  // P1 = P0
        case 1:
            setPoints(facet, {a, b, a, other});
            break;  // P2 = P0
        default:
            setPoints(facet, {a, b, onLine, other});
            break;  // P2 on P0-P1
    }
    direction(rng, facet);
}

// Wholly above, below, left or right of the target.
void outside(SeededRandom& rng, const FocusBox& f, Facet& facet, int32_t width, int32_t height) {
    randomTriangle(rng, {0, 0, 24, 24}, facet);
    // Rows from 32768 on have no Fixed16 coordinate; below such a target
    // means below the last reachable row.
    height = std::min(height, 32000);
    const uint32_t side = rng.below(4);
    for (int i = 0; i < 6; i += 2) {
        int32_t& x = facet.points[i];
        int32_t& y = facet.points[i + 1];
        switch (side) {
            case 0:
                y -= 25 * kPixel;
                x += f.x0 * kPixel;
                break;
            case 1:
                y += height * kPixel;
                x += f.x0 * kPixel;
                break;
            case 2:
                x -= 25 * kPixel;
                y += f.y0 * kPixel;
                break;
            default:
                x += width * kPixel;
                y += f.y0 * kPixel;
                break;
        }
    }
}

// Every corner inside one pixel.
void tiny(SeededRandom& rng, const FocusBox& f, Facet& facet) {
    const int32_t px = coordinate(rng, f.x0, f.x1) & ~(kPixel - 1);
    const int32_t py = coordinate(rng, f.y0, f.y1) & ~(kPixel - 1);
    Point p[4];
    for (Point& q : p) q = {px + rng.between(0, kPixel - 1), py + rng.between(0, kPixel - 1)};
    if (rng.percent(50)) {
        setPoints(facet, {p[0], p[1], p[2]});
    } else {
        setPoints(facet, {p[0], p[1], p[2], p[3]});
    }
    direction(rng, facet);
}

// Sides a few Fixed16 units tall and pixels wide: the slope overflows.
void sliver(SeededRandom& rng, const FocusBox& f, Facet& facet) {
    const Point a = pointNear(rng, f, 8);
    const Point b = {a.x + rng.between(-40, 40) * kPixel, a.y + rng.between(1, 5)};
    const Point c = {a.x + rng.between(-40, 40) * kPixel, a.y + rng.between(-3, 3) * kPixel};
    setPoints(facet, {a, b, c});
    direction(rng, facet);
}

// Every coordinate on a pixel edge or centre, where the tie rules decide.
void onTies(SeededRandom& rng, const FocusBox& f, Facet& facet) {
    Point p[4];
    for (Point& q : p) {
        q = {rng.between(2 * (f.x0 - 4), 2 * (f.x1 + 4)) * kHalfPixel,
             rng.between(2 * (f.y0 - 4), 2 * (f.y1 + 4)) * kHalfPixel};
    }
    if (rng.percent(40)) {
        setPoints(facet, {p[0], p[1], p[2]});
    } else {
        setPoints(facet, {p[0], p[1], p[2], p[3]});
    }
    direction(rng, facet);
}

// One side at the right end of the Fixed16 range, 32000 pixels and more from
// the rest: a 32-bit edge walk would wrap there, or take the side's x for
// the mark of a finished edge and report an unpaired left edge.
void farRightSide(SeededRandom& rng, const FocusBox& f, Facet& facet) {
    const int32_t top = coordinate(rng, f.y0, f.y1);
    const Point left = {coordinate(rng, f.x0, f.x1), top + rng.between(1, 8) * kPixel};
    setPoints(facet, {{INT32_MAX, top}, {INT32_MAX, top + rng.between(2, 16) * kPixel}, left});
    direction(rng, facet);
}

// The band around a rectangle: four quads meeting at the corners, each
// leaning inward.
int ring(SeededRandom& rng, const FocusBox& f, Facet (&out)[kMaxFacetsPerDraw]) {
    const int32_t x0 = coordinate(rng, f.x0 - 4, f.x1);
    const int32_t y0 = coordinate(rng, f.y0 - 4, f.y1);
    const int32_t width = rng.between(4, 64) * kPixel;
    const int32_t x1 = x0 + width + subPixel(rng);
    const int32_t height = rng.between(4, 64) * kPixel;
    const int32_t y1 = y0 + height + subPixel(rng);
    const int32_t band = rng.between(kPixel, 6 * kPixel);
    const int32_t ix0 = x0 + band, iy0 = y0 + band, ix1 = x1 - band, iy1 = y1 - band;
    setPoints(out[0], {{x0, y0}, {x1, y0}, {ix1, iy0}, {ix0, iy0}});
    setPoints(out[1], {{x1, y0}, {x1, y1}, {ix1, iy1}, {ix1, iy0}});
    setPoints(out[2], {{x1, y1}, {x0, y1}, {ix0, iy1}, {ix1, iy1}});
    setPoints(out[3], {{x0, y1}, {x0, y0}, {ix0, iy0}, {ix0, iy1}});
    const double kInward[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        out[i].nx = kInward[i][0];
        out[i].ny = kInward[i][1];
    }
    return 4;
}

}  // namespace

int drawFacets(SeededRandom& rng, const FocusBox& focus, int32_t width, int32_t height,
               Facet (&out)[kMaxFacetsPerDraw]) {
    for (Facet& facet : out) facet = Facet{};
    Facet& facet = out[0];
    const uint32_t kind = rng.below(100);
    if (kind < 15) {
        randomTriangle(rng, focus, facet);
    } else if (kind < 40) {
        bandQuad(rng, focus, facet);
    } else if (kind < 45) {
        bowTie(rng, focus, facet);
    } else if (kind < 53) {
        randomQuad(rng, focus, facet);
    } else if (kind < 57) {
        degenerateTriangle(rng, focus, facet);
    } else if (kind < 61) {
        degenerateQuad(rng, focus, facet);
    } else if (kind < 66) {
        outside(rng, focus, facet, width, height);
    } else if (kind < 70) {
        tiny(rng, focus, facet);
    } else if (kind < 74) {
        sliver(rng, focus, facet);
    } else if (kind < 82) {
        onTies(rng, focus, facet);
    } else if (kind < 92) {
        return ring(rng, focus, out);
    } else if (kind < 94) {
        randomQuad(rng, focus, facet);
        facet.nullPoints = true;
    } else if (kind < 95) {
        farRightSide(rng, focus, facet);
    } else {
        // Long facets crossing the whole target.
        const FocusBox wide = {focus.x0 - 40, focus.y0 - 40, focus.x1 + 40, focus.y1 + 40};
        bandQuad(rng, wide, facet);
    }
    return 1;
}

}  // namespace bevel_conformance
