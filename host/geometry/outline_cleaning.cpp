#include "geometry/outline_cleaning.h"

#include <cmath>
#include <cstddef>

namespace bevelhost {

namespace {

double length(Point p) { return std::hypot(p.x, p.y); }

// Segment ends closer than kMergeDistance, or a point where the outline
// doubles straight back on itself, which bounds nothing.
bool merges(Point a, Point b) { return length(b - a) <= kMergeDistance; }

bool isSpikeTip(Point prev, Point tip, Point next) {
    const Point a = tip - prev;
    const Point b = next - tip;
    const bool reverses = std::abs(cross(a, b)) <= 1e-12 * length(a) * length(b) && dot(a, b) < 0.0;
    return reverses || merges(prev, next);
}

}  // namespace

// Drops repeated points and spike tips in one pass, as a stack: each point
// is pushed once and popped at most once.  Removing a tip can bring its two
// neighbours together; the later one then merges into the earlier, so no
// zero-length segment is left behind.  Every consecutive triple in the
// result is then clean; only those across the closing join are left, and
// each step there removes a point too.
Contour cleanedOutline(const Contour& raw) {
    Contour pts;
    pts.reserve(raw.size());
    for (Point p : raw) {
        if (!pts.empty() && merges(pts.back(), p)) continue;
        while (pts.size() >= 2 && isSpikeTip(pts[pts.size() - 2], pts.back(), p)) pts.pop_back();
        if (pts.empty() || !merges(pts.back(), p)) pts.push_back(p);
    }
    size_t first = 0;
    size_t last = pts.size();  // one past
    while (last - first >= 3) {
        if (merges(pts[last - 1], pts[first]) ||
            isSpikeTip(pts[last - 2], pts[last - 1], pts[first])) {
            --last;
        } else if (isSpikeTip(pts[last - 1], pts[first], pts[first + 1])) {
            ++first;
        } else {
            break;
        }
    }
    if (last - first < 3) return {};
    return Contour(pts.begin() + static_cast<std::ptrdiff_t>(first),
                   pts.begin() + static_cast<std::ptrdiff_t>(last));
}

}  // namespace bevelhost
