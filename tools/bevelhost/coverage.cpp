#include "bevelhost/coverage.h"

#include <algorithm>
#include <cmath>

#include "bevelhost/numbers.h"
#include "bevelhost/parallel.h"
#include "filled_spans.h"

namespace bevelhost {

namespace {

using spans::Crossing;
using spans::Edge;
using spans::edgesOf;
using spans::filledSpans;

// Sub-rows per pixel row for the antialiased alpha; spans are exact in x.
constexpr int kSubRows = 16;

// Fewer rows than this are not worth a thread.
constexpr int kRowsPerThread = 64;

// Rows [firstRow, endRow) of `cov`, which holds zeros there.  Edges are
// sorted by their tops, and every range finds its active edges from the
// start, in the order one pass over all rows would hold them.
void coverRows(const Shape& shape, const std::vector<Edge>& edges, int firstRow, int endRow,
               Coverage& cov) {
    const int width = cov.width;
    std::vector<const Edge*> active;
    std::vector<Crossing> scratch;
    std::vector<double> rowCoverage(static_cast<size_t>(width));
    size_t nextEdge = 0;

    for (int y = firstRow; y < endRow; ++y) {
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
            const spans::Columns c = spans::centresWithin(x0, x1, width);
            for (int i = c.first; i < c.end; ++i) inside[i] = 1;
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
    forEachRange(height, kRowsPerThread,
                 [&](int firstRow, int endRow) { coverRows(shape, edges, firstRow, endRow, cov); });
    return cov;
}

}  // namespace bevelhost
