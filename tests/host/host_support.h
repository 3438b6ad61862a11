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

inline Point centre(int x, int y) { return {x + 0.5, y + 0.5}; }

// The map of a shape's band drawn in style 0 with every pixel open to the
// facets, inside the shape or not: what the facets alone cover.
inline bevelhost::BevelMap unmaskedMap(const Shape& s, int w, int h, double band) {
    bevelhost::Coverage all;
    all.width = w;
    all.height = h;
    all.inside.assign(static_cast<size_t>(w) * h, 1);
    bevelhost::BevelMap map = bevelhost::blankMap(all);
    bevelhost::fillFacets(map, bevelhost::buildBandFacets(s, {band, false}), 0, {});
    return map;
}

// The map as bevel-render draws it: pixels outside the shape start at 0,
// with a marker in their intensity byte to show whether anything wrote them.
inline constexpr uint8_t kOutsideMarker = 0xA5;

inline bevelhost::BevelMap maskedMap(const Shape& s, int w, int h, double band,
                                     bool sunken = false) {
    const bevelhost::Coverage cov = bevelhost::computeCoverage(s, w, h);
    bevelhost::BevelMap map = bevelhost::blankMap(cov);
    for (size_t i = 0; i < cov.inside.size(); ++i) {
        if (!cov.inside[i]) map.bytes[i * 4 + 3] = kOutsideMarker;
    }
    bevelhost::fillFacets(map, bevelhost::buildBandFacets(s, {band, sunken}), 0, {});
    return map;
}

// The position that the band should give a point at distance d inside.
inline double expectedPosition(double d, double band) {
    return std::min(1023.0, 1024.0 * d / band);
}

}  // namespace hosttest
