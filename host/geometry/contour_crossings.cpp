/*
 * Gathers the edges of all contours, sorts them by their left ends and compares each with those
 * that start before it ends. Pairs apart in y or adjacent on one contour are passed over; the
 * first other pair that meets settles the answer.
 */
#include "geometry/contour_crossings.h"

#include <algorithm>
#include <cstddef>

namespace bevelhost {

namespace {

struct Edge {
    Point a, b;
    double minX, maxX;
    size_t contour, index, count;  // index along its contour of count edges
};

// Twice the signed area of the triangle o, p, q: its sign tells the side of the line o-p on which
// q lies, and 0 means on the line.
double cross(Point o, Point p, Point q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
}

// Only a box test, so p must already be known to lie on the line through a and b.
bool onSegment(Point a, Point b, Point p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether the closed segments share a point.
bool meet(const Edge& e, const Edge& f) {
    const double d1 = cross(e.a, e.b, f.a), d2 = cross(e.a, e.b, f.b);
    const double d3 = cross(f.a, f.b, e.a), d4 = cross(f.a, f.b, e.b);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        return true;
    }
    return (d1 == 0 && onSegment(e.a, e.b, f.a)) || (d2 == 0 && onSegment(e.a, e.b, f.b)) ||
           (d3 == 0 && onSegment(f.a, f.b, e.a)) || (d4 == 0 && onSegment(f.a, f.b, e.b));
}

// Adjacent edges share an endpoint and would always count as meeting. The index wraps: of 4 edges,
// 3 and 0 are neighbours.
bool neighbours(const Edge& e, const Edge& f) {
    if (e.contour != f.contour) return false;
    const size_t n = e.count;
    return (e.index + 1) % n == f.index || (f.index + 1) % n == e.index;
}

}  // namespace

bool contoursMayCross(const std::vector<Contour>& contours) {
    std::vector<Edge> edges;
    for (size_t c = 0; c < contours.size(); ++c) {
        // Repeated points (a closing point equal to the first) make edges
        // of no length, which would part true neighbours.
        Contour k;
        for (Point p : contours[c]) {
            if (k.empty() || p.x != k.back().x || p.y != k.back().y) k.push_back(p);
        }
        while (k.size() > 1 && k.back().x == k.front().x && k.back().y == k.front().y) k.pop_back();
        for (size_t i = 0; i < k.size(); ++i) {
            const Point a = k[i], b = k[(i + 1) % k.size()];
            edges.push_back({a, b, std::min(a.x, b.x), std::max(a.x, b.x), c, i, k.size()});
        }
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& e, const Edge& f) { return e.minX < f.minX; });
    // Long overlapping edges could make the pairs grow with the square of the count; 100 edges may
    // take 10496 comparisons before the answer is true.
    const size_t budget = 64 * edges.size() + 4096;
    size_t comparisons = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        const Edge& e = edges[i];
        // The sort allows stopping at the first edge that starts right of e, as all later ones do
        // too.
        for (size_t j = i + 1; j < edges.size() && edges[j].minX <= e.maxX; ++j) {
            if (++comparisons > budget) return true;
            const Edge& f = edges[j];
            if (std::max(e.a.y, e.b.y) < std::min(f.a.y, f.b.y) ||
                std::max(f.a.y, f.b.y) < std::min(e.a.y, e.b.y)) {
                continue;
            }
            if (!neighbours(e, f) && meet(e, f)) return true;
        }
    }
    return false;
}

}  // namespace bevelhost
