// Shapes and measurements shared by the host tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "bevelhost/bevel_map.h"
#include "bevelhost/coverage.h"
#include "bevelhost/facets.h"

namespace hosttest {

using bevelhost::Contour;
using bevelhost::Point;
using bevelhost::Shape;

// Corners at quarter-pixel offsets keep every pixel centre off the outline,
// so inside and outside are never in doubt.
inline Contour rectangle(double x, double y, double w, double h) {
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

inline Contour reversed(Contour c) {
    std::reverse(c.begin(), c.end());
    return c;
}

inline double distanceToSegment(Point p, Point a, Point b) {
    const Point d = b - a;
    const double t = std::clamp(dot(p - a, d) / dot(d, d), 0.0, 1.0);
    const Point q = a + t * d;
    return std::hypot(p.x - q.x, p.y - q.y);
}

inline double distanceToOutline(const Shape& s, Point p) {
    double best = std::numeric_limits<double>::infinity();
    for (const Contour& c : s.contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            best = std::min(best, distanceToSegment(p, c[i], c[(i + 1) % c.size()]));
        }
    }
    return best;
}

// The distance inward as a miter-joined chisel has it: each segment's plane
// holds between the bisectors of its two corners (where its distance equals
// the neighbour's), and a point takes the nearest plane that holds there.
// Contours may run either way; a probe beside the first segment tells which
// side is filled.
inline double miterDistance(const Shape& s, Point p) {
    const auto unitOf = [](Point d) { return (1.0 / std::hypot(d.x, d.y)) * d; };
    const auto leftOf = [](Point u) { return Point{-u.y, u.x}; };
    double best = std::numeric_limits<double>::infinity();
    for (const Contour& raw : s.contours) {
        Contour c;  // without repeated points, which have no direction
        for (Point q : raw) {
            if (c.empty() || q.x != c.back().x || q.y != c.back().y) c.push_back(q);
        }
        while (c.size() > 1 && c.front().x == c.back().x && c.front().y == c.back().y) c.pop_back();
        const size_t n = c.size();
        if (n < 3) continue;
        const Point u0 = unitOf(c[1] - c[0]);
        const double side =
            bevelhost::isFilled(s, 0.5 * (c[0] + c[1]) + 1e-3 * leftOf(u0)) ? 1 : -1;
        const auto normal = [&](size_t i) { return side * leftOf(unitOf(c[(i + 1) % n] - c[i])); };
        for (size_t i = 0; i < n; ++i) {
            const Point a = c[i];
            const Point b = c[(i + 1) % n];
            const Point u = unitOf(b - a);
            const Point m = normal(i);
            const double d = dot(p - a, m);
            if (d < 0) continue;
            // On this segment's side of the bisector at each end.
            const Point atStart = m - normal((i + n - 1) % n);
            const Point atEnd = m - normal((i + 1) % n);
            if (dot(p - a, atStart) * dot(u, atStart) < 0) continue;
            if (dot(p - b, atEnd) * dot(-1.0 * u, atEnd) < 0) continue;
            best = std::min(best, d);
        }
    }
    return best;
}

inline Point centre(int x, int y) { return {x + 0.5, y + 0.5}; }

// The map of a shape's band drawn in style 0 with every pixel open to the
// facets, inside the shape or not: what the facets alone cover.
inline bevelhost::BevelMap unmaskedMap(const Shape& s, int w, int h,
                                       const bevelhost::BandOptions& band) {
    bevelhost::Coverage all;
    all.width = w;
    all.height = h;
    all.inside.assign(static_cast<size_t>(w) * h, 1);
    bevelhost::BevelMap map = bevelhost::blankMap(all);
    bevelhost::fillFacets(map, bevelhost::buildBandFacets(s, band), 0, {});
    return map;
}

inline bevelhost::BevelMap unmaskedMap(const Shape& s, int w, int h, double band) {
    return unmaskedMap(s, w, h, bevelhost::BandOptions{band, false});
}

// The map as bevel-render draws it: pixels outside the shape start at 0,
// with a marker in their intensity byte to show whether anything wrote them.
inline constexpr uint8_t kOutsideMarker = 0xA5;

inline bevelhost::BevelMap maskedMap(const Shape& s, int w, int h,
                                     const bevelhost::BandOptions& band) {
    const bevelhost::Coverage cov = bevelhost::computeCoverage(s, w, h);
    bevelhost::BevelMap map = bevelhost::blankMap(cov);
    for (size_t i = 0; i < cov.inside.size(); ++i) {
        if (!cov.inside[i]) map.bytes[i * 4 + 3] = kOutsideMarker;
    }
    bevelhost::fillFacets(map, bevelhost::buildBandFacets(s, band), 0, {});
    return map;
}

inline bevelhost::BevelMap maskedMap(const Shape& s, int w, int h, double band,
                                     bool sunken = false) {
    return maskedMap(s, w, h, bevelhost::BandOptions{band, sunken});
}

// The position that the band should give a point at distance d inside.
inline double expectedPosition(double d, double band) {
    return std::min(1023.0, 1024.0 * d / band);
}

}  // namespace hosttest
