#include "geometry/area_intersection.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "geometry/fill_rules.h"

namespace bevelhost {

namespace {

// Whether the segment from p to q has a point in the closed box, by
// clipping its parameter range against the box's four sides.
bool segmentMeetsBox(Point p, Point q, const Bounds& box) {
    double t0 = 0.0, t1 = 1.0;
    const double d[2] = {q.x - p.x, q.y - p.y};
    const double from[2] = {p.x, p.y};
    const double low[2] = {box.minX, box.minY}, high[2] = {box.maxX, box.maxY};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0) {
            if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
            continue;
        }
        double a = (low[axis] - from[axis]) / d[axis], b = (high[axis] - from[axis]) / d[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

bool edgesMeetBox(const std::vector<Contour>& area, const Bounds& box) {
    for (const Contour& c : area) {
        for (size_t i = 0; i < c.size(); ++i) {
            if (segmentMeetsBox(c[i], c[(i + 1) % c.size()], box)) return true;
        }
    }
    return false;
}

// The contour cut to one side of a line (Sutherland and Hodgman's step):
// the points with `inside`, and where an edge crosses the line.
template <class Inside, class Cross>
Contour cutAt(const Contour& c, Inside inside, Cross cross) {
    Contour out;
    for (size_t i = 0; i < c.size(); ++i) {
        const Point p = c[i], q = c[(i + 1) % c.size()];
        const bool pIn = inside(p), qIn = inside(q);
        if (pIn) out.push_back(p);
        if (pIn != qIn) out.push_back(cross(p, q));
    }
    return out;
}

// The area cut to the box: within the box every point keeps its winding
// number, so the part of another area inside the box meets it as it met
// the whole, with only the points near the box to sweep.
std::vector<Contour> croppedTo(const std::vector<Contour>& area, const Bounds& box) {
    auto atX = [](double x) {
        return [x](Point p, Point q) {
            const double t = (x - p.x) / (q.x - p.x);
            return Point{x, p.y + t * (q.y - p.y)};
        };
    };
    auto atY = [](double y) {
        return [y](Point p, Point q) {
            const double t = (y - p.y) / (q.y - p.y);
            return Point{p.x + t * (q.x - p.x), y};
        };
    };
    std::vector<Contour> out;
    for (Contour c : area) {
        c = cutAt(
            c, [&](Point p) { return p.x >= box.minX; }, atX(box.minX));
        c = cutAt(
            c, [&](Point p) { return p.x <= box.maxX; }, atX(box.maxX));
        c = cutAt(
            c, [&](Point p) { return p.y >= box.minY; }, atY(box.minY));
        c = cutAt(
            c, [&](Point p) { return p.y <= box.maxY; }, atY(box.maxY));
        if (c.size() >= 3) out.push_back(std::move(c));
    }
    return out;
}

Bounds boundsOfArea(const std::vector<Contour>& area) {
    Bounds b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const Contour& c : area) {
        for (Point p : c) {
            b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
            b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
        }
    }
    return b;
}

// The contours' winding around p, which lies on none of them.
int windingAround(const std::vector<Contour>& area, Point p) {
    int winding = 0;
    for (const Contour& c : area) {
        for (size_t i = 0; i < c.size(); ++i) {
            const Point u = c[i], v = c[(i + 1) % c.size()];
            const double side = (v.x - u.x) * (p.y - u.y) - (p.x - u.x) * (v.y - u.y);
            if (u.y <= p.y && v.y > p.y && side > 0) ++winding;
            if (v.y <= p.y && u.y > p.y && side < 0) --winding;
        }
    }
    return winding;
}

}  // namespace

// Resolved, each area winds 1 inside and 0 outside; together they wind 2
// where both cover, 1 where one does, and the even-odd rule over them
// gives the part covered once.  Taking that part away leaves winding 2
// where both cover and 0 elsewhere, which the nonzero rule fills.
std::vector<Contour> intersectionOf(const std::vector<Contour>& a, const std::vector<Contour>& b,
                                    size_t* sweptPoints) {
    if (sweptPoints) *sweptPoints = 0;
    if (a.empty() || b.empty()) return {};
    // Where no edge of one area comes near the other, that other lies
    // wholly inside it or wholly outside, and one point tells which: the
    // common case of small parts under one large clip needs no sweep of both.
    const Bounds boxA = boundsOfArea(a), boxB = boundsOfArea(b);
    for (const auto& [inner, outer, box] : {std::tuple{&a, &b, boxA}, std::tuple{&b, &a, boxB}}) {
        if (inner->front().empty() || edgesMeetBox(*outer, box)) continue;
        if (windingAround(*outer, inner->front().front()) == 0) return {};
        return *inner;
    }
    // Each cut to the other's box, a pixel wider so that no edge runs
    // along the cut: what lies outside that box is in no common part.
    const auto widened = [](Bounds box) {
        return Bounds{box.minX - 1, box.minY - 1, box.maxX + 1, box.maxY + 1};
    };
    const Shape firstHere{croppedTo(a, widened(boxB)), FillRule::NonZero};
    const Shape secondHere{croppedTo(b, widened(boxA)), FillRule::NonZero};
    if (firstHere.contours.empty() || secondHere.contours.empty()) return {};
    if (sweptPoints) {
        for (const Shape* s : {&firstHere, &secondHere}) {
            for (const Contour& c : s->contours) *sweptPoints += c.size();
        }
    }
    Shape both{filledBoundary(firstHere), FillRule::EvenOdd};
    if (both.contours.empty()) return {};
    const std::vector<Contour> resolved = filledBoundary(secondHere);
    if (resolved.empty()) return {};
    both.contours.insert(both.contours.end(), resolved.begin(), resolved.end());
    std::vector<Contour> onlyOne = filledBoundary(both);
    Shape common{std::move(both.contours), FillRule::NonZero};
    for (Contour& c : onlyOne) {
        std::reverse(c.begin(), c.end());
        common.contours.push_back(std::move(c));
    }
    return filledBoundary(common);
}

}  // namespace bevelhost
