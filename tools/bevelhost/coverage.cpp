#include "bevelhost/coverage.h"

#include <algorithm>
#include <cmath>

#include "bevelhost/numbers.h"

namespace bevelhost {

namespace {

// Sub-rows per pixel row for the antialiased alpha; spans are exact in x.
constexpr int kSubRows = 16;

struct Edge {
    Point top, bottom;  // top.y < bottom.y
    int winding;        // +1 when the contour runs down the edge
};

struct Crossing {
    double x;
    int winding;
    bool operator<(const Crossing& o) const { return x < o.x; }
};

std::vector<Edge> edgesOf(const Shape& shape) {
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

// A column boundary within [0, width], from any finite value.
int columnIn(double x, int width) {
    return integerFrom<int>(std::clamp(x, 0.0, static_cast<double>(width)));
}

bool filledBy(FillRule rule, int winding) {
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

}  // namespace

Coverage computeCoverage(const Shape& shape, int width, int height) {
    Coverage cov;
    cov.width = width;
    cov.height = height;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    cov.inside.assign(count, 0);
    cov.alpha.assign(count, 0);

    const std::vector<Edge> edges = edgesOf(shape);
    std::vector<const Edge*> active;
    std::vector<Crossing> scratch;
    std::vector<double> rowCoverage(static_cast<size_t>(width));
    size_t nextEdge = 0;

    for (int y = 0; y < height; ++y) {
        const double rowTop = y;
        const double rowBottom = y + 1.0;
        std::erase_if(active, [&](const Edge* e) { return e->bottom.y < rowTop; });
        while (nextEdge < edges.size() && edges[nextEdge].top.y < rowBottom) {
            if (edges[nextEdge].bottom.y >= rowTop) active.push_back(&edges[nextEdge]);
            ++nextEdge;
        }
        if (active.empty()) continue;

        uint8_t* inside = &cov.inside[static_cast<size_t>(y) * width];
        filledSpans(active, y + 0.5, shape.fillRule, scratch, [&](double x0, double x1) {
            // Pixel i is inside when x0 <= i + 0.5 < x1; spans reaching past
            // the canvas are clamped before they become pixel numbers.
            const int first = columnIn(std::ceil(x0 - 0.5), width);
            const int end = columnIn(std::ceil(x1 - 0.5), width);
            for (int i = first; i < end; ++i) inside[i] = 1;
        });

        std::fill(rowCoverage.begin(), rowCoverage.end(), 0.0);
        for (int s = 0; s < kSubRows; ++s) {
            const double sy = y + (s + 0.5) / kSubRows;
            filledSpans(active, sy, shape.fillRule, scratch, [&](double x0, double x1) {
                x0 = std::max(x0, 0.0);
                x1 = std::min(x1, static_cast<double>(width));
                if (x0 >= x1) return;
                const int i0 = integerFrom<int>(x0);
                const int i1 = std::min(width - 1, integerFrom<int>(x1));
                for (int i = i0; i <= i1; ++i) {
                    const double overlap =
                        std::min(x1, i + 1.0) - std::max(x0, static_cast<double>(i));
                    if (overlap > 0.0) rowCoverage[i] += overlap;
                }
            });
        }
        uint8_t* alpha = &cov.alpha[static_cast<size_t>(y) * width];
        for (int i = 0; i < width; ++i) {
            const double a = std::round(255.0 * rowCoverage[i] / kSubRows);
            alpha[i] = integerFrom<uint8_t>(std::clamp(a, 0.0, 255.0));
        }
    }
    return cov;
}

}  // namespace bevelhost
