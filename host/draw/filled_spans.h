// The filled spans of one horizontal line through a shape, shared by the
// coverage and the sample masks of the supersampled map.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "bevelhost/geometry.h"
#include "bevelhost/numbers.h"

namespace bevelhost::spans {

struct Edge {
    Point top, bottom;  // top.y < bottom.y
    int winding;        // +1 when the contour runs down the edge
};

struct Crossing {
    double x;
    int winding;
    bool operator<(const Crossing& o) const { return x < o.x; }
};

inline std::vector<Edge> edgesOf(const Shape& shape) {
    std::vector<Edge> edges;
    for (const Contour& c : shape.contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            const Point a = c[i];
            const Point b = c[(i + 1) % c.size()];
            if (a.y < b.y) edges.push_back({a, b, 1});
            if (b.y < a.y) edges.push_back({b, a, -1});
        }
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& l, const Edge& r) { return l.top.y < r.top.y; });
    return edges;
}

inline bool filledBy(FillRule rule, int winding) {
    return rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
}

// The filled intervals [x0, x1) of the horizontal line at y; edges are
// half-open in y, like the pixel-centre rule of the library's rows.
template <typename Visit>
void filledSpans(const std::vector<const Edge*>& active, double y, FillRule rule,
                 std::vector<Crossing>& scratch, Visit visit) {
    scratch.clear();
    for (const Edge* e : active) {
        if (e->top.y <= y && y < e->bottom.y) {
            const double t = (y - e->top.y) / (e->bottom.y - e->top.y);
            scratch.push_back({e->top.x + t * (e->bottom.x - e->top.x), e->winding});
        }
    }
    std::sort(scratch.begin(), scratch.end());
    int winding = 0;
    for (size_t i = 0; i + 1 < scratch.size(); ++i) {
        winding += scratch[i].winding;
        if (filledBy(rule, winding) && scratch[i].x < scratch[i + 1].x) {
            visit(scratch[i].x, scratch[i + 1].x);
        }
    }
}

// Columns [first, end) of a row `width` wide whose centres i + 0.5 lie in
// the span [x0, x1).
struct Columns {
    int first, end;
};
inline Columns centresWithin(double x0, double x1, int width) {
    // Clamped to the row before they become pixel numbers.
    const auto column = [width](double x) {
        return integerFrom<int>(std::clamp(std::ceil(x - 0.5), 0.0, static_cast<double>(width)));
    };
    const int first = column(x0);
    return {first, std::max(first, column(x1))};
}

}  // namespace bevelhost::spans
