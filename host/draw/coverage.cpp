#include "bevelhost/coverage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "bevelhost/numbers.h"
#include "bevelhost/parallel.h"
#include "draw/filled_spans.h"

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

// Rows in one group of the edge bins.
constexpr int kGroupRows = 64;

uint8_t alphaOf(double covered) {
    const double a = std::round(255.0 * covered / kSubRows);
    return integerFrom<uint8_t>(std::clamp(a, 0.0, 255.0));
}

// The alpha of a pixel that n sub-rows cover whole, as alphaOf(n).
const std::array<uint8_t, kSubRows + 1> kAlphaOfWhole = [] {
    std::array<uint8_t, kSubRows + 1> table{};
    for (int n = 0; n <= kSubRows; ++n) table[static_cast<size_t>(n)] = alphaOf(n);
    return table;
}();

// The pixels [first, last] that a span [x0, x1) within [0, width) reaches.
struct PixelSpan {
    int first, last;
};

PixelSpan pixelsOf(double x0, double x1, int width) {
    return {integerFrom<int>(x0), std::min(width - 1, integerFrom<int>(x1))};
}

// The spans of a row's sub-rows, each sub-row's in order along the row
// (they come from sorted crossings, so neither their starts nor their ends
// go back), and for each sub-row the first span that may still reach the
// pixels to come.
struct SubRowSpans {
    std::vector<std::pair<double, double>> spans;
    std::array<size_t, kSubRows + 1> start{};
    std::array<size_t, kSubRows> cursor{};

    // What the spans cover of pixel i, summed in the sub-rows' order and
    // each sub-row's: the order of one pass over all of them.  Pixels are
    // asked for in increasing order, so each sub-row's cursor only moves on
    // and a row costs its spans plus its pixels, however many spans it has.
    double coveredInOrder(int i, int width) {
        double covered = 0.0;
        for (int s = 0; s < kSubRows; ++s) {
            size_t& k = cursor[static_cast<size_t>(s)];
            const size_t end = start[static_cast<size_t>(s) + 1];
            while (k < end && pixelsOf(spans[k].first, spans[k].second, width).last < i) ++k;
            for (size_t j = k; j < end; ++j) {
                const auto [x0, x1] = spans[j];
                if (pixelsOf(x0, x1, width).first > i) break;
                const double overlap = std::min(x1, i + 1.0) - std::max(x0, static_cast<double>(i));
                if (overlap > 0.0) covered += overlap;
            }
        }
        return covered;
    }
};

// Rows [firstRow, endRow) within one group, from the group's edges (sorted
// by their tops), in the order one pass over all rows would hold them.
void coverRows(FillRule rule, const std::vector<const Edge*>& edges, int width, int firstRow,
               int endRow, uint8_t* insideRows, uint8_t* alphaRows) {
    std::vector<const Edge*> active;
    std::vector<Crossing> scratch;
    // The spans of a row's sub-rows, in order; the runs of pixels they
    // cover whole, as differences; the pixels some span covers in part.
    SubRowSpans spans;
    std::vector<int> fullRuns(static_cast<size_t>(width) + 1);
    std::vector<uint8_t> mixed(static_cast<size_t>(width));
    size_t nextEdge = 0;

    for (int y = firstRow; y < endRow; ++y) {
        const double rowTop = y;
        const double rowBottom = y + 1.0;
        std::erase_if(active, [&](const Edge* e) { return e->bottom.y < rowTop; });
        while (nextEdge < edges.size() && edges[nextEdge]->top.y < rowBottom) {
            if (edges[nextEdge]->bottom.y >= rowTop) active.push_back(edges[nextEdge]);
            ++nextEdge;
        }
        const size_t rowStart = static_cast<size_t>(y - firstRow) * width;
        if (active.empty()) {
            // Every alpha is written, so that callers need not clear their rows.
            std::fill_n(alphaRows + rowStart, width, uint8_t{0});
            continue;
        }

        if (insideRows) {
            uint8_t* inside = insideRows + rowStart;
            filledSpans(active, y + 0.5, rule, scratch, [&](double x0, double x1) {
                const spans::Columns c = spans::centresWithin(x0, x1, width);
                for (int i = c.first; i < c.end; ++i) inside[i] = 1;
            });
        }

        spans.spans.clear();
        std::fill(fullRuns.begin(), fullRuns.end(), 0);
        std::fill(mixed.begin(), mixed.end(), uint8_t{0});
        for (int s = 0; s < kSubRows; ++s) {
            const double sy = y + (s + 0.5) / kSubRows;
            spans.start[static_cast<size_t>(s)] = spans.spans.size();
            spans.cursor[static_cast<size_t>(s)] = spans.spans.size();
            filledSpans(active, sy, rule, scratch, [&](double x0, double x1) {
                x0 = std::max(x0, 0.0);
                x1 = std::min(x1, static_cast<double>(width));
                if (x0 >= x1) return;
                spans.spans.push_back({x0, x1});
                const PixelSpan p = pixelsOf(x0, x1, width);
                // Pixels between the ends are covered whole: an overlap of
                // exactly 1, counted.  The ends are summed below as before.
                const int fullFirst = p.first + (x0 > p.first ? 1 : 0);
                const int fullLast = x1 >= p.last + 1.0 ? p.last : p.last - 1;
                if (fullFirst <= fullLast) {
                    ++fullRuns[static_cast<size_t>(fullFirst)];
                    --fullRuns[static_cast<size_t>(fullLast) + 1];
                }
                if (p.first < fullFirst) mixed[static_cast<size_t>(p.first)] = 1;
                if (p.last > fullLast) mixed[static_cast<size_t>(p.last)] = 1;
            });
        }
        spans.start[kSubRows] = spans.spans.size();
        uint8_t* alpha = alphaRows + rowStart;
        int whole = 0;
        for (int i = 0; i < width; ++i) {
            whole += fullRuns[static_cast<size_t>(i)];
            // A pixel covered whole or not at all by every sub-row's spans
            // sums ones: its count.  One with a partial overlap is summed in
            // the sub-rows' order, as one pass over the spans adds them.
            if (mixed[static_cast<size_t>(i)]) {
                alpha[i] = alphaOf(spans.coveredInOrder(i, width));
            } else {
                alpha[i] =
                    whole <= kSubRows ? kAlphaOfWhole[static_cast<size_t>(whole)] : alphaOf(whole);
            }
        }
    }
}

}  // namespace

struct CoverageRows::Edges {
    std::vector<Edge> all;
    // The edges that meet each group's rows, sorted by their tops.
    std::vector<std::vector<const Edge*>> groups;
};

CoverageRows::CoverageRows(const Shape& shape, int width, int height)
    : rule_(shape.fillRule), width_(width), height_(height) {
    auto edges = std::make_unique<Edges>();
    edges->all = edgesOf(shape);
    const int groups = (std::max(height, 0) + kGroupRows - 1) / kGroupRows;
    edges->groups.resize(static_cast<size_t>(groups));
    for (const Edge& e : edges->all) {
        // Rows y with e.top.y < y + 1 and e.bottom.y >= y.
        const double top = std::clamp(std::floor(e.top.y), 0.0, static_cast<double>(height));
        const double bottom = std::clamp(std::floor(e.bottom.y), -1.0, height - 1.0);
        if (bottom < top) continue;
        const int first = integerFrom<int>(top) / kGroupRows;
        const int last = integerFrom<int>(bottom) / kGroupRows;
        for (int g = first; g <= last; ++g) edges->groups[static_cast<size_t>(g)].push_back(&e);
    }
    edges_ = std::move(edges);
}

CoverageRows::~CoverageRows() = default;

void CoverageRows::cover(int firstRow, int endRow, uint8_t* inside, uint8_t* alpha) const {
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, height_);
    for (int start = firstRow; start < endRow;) {
        const int group = start / kGroupRows;
        const int stop = std::min(endRow, (group + 1) * kGroupRows);
        const size_t offset = static_cast<size_t>(start - firstRow) * width_;
        coverRows(rule_, edges_->groups[static_cast<size_t>(group)], width_, start, stop,
                  inside ? inside + offset : nullptr, alpha + offset);
        start = stop;
    }
}

Coverage computeCoverage(const Shape& shape, int width, int height) {
    Coverage cov;
    cov.width = width;
    cov.height = height;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    cov.inside.assign(count, 0);
    cov.alpha.assign(count, 0);
    const CoverageRows rows(shape, width, height);
    forEachRange(height, kRowsPerThread, [&](int firstRow, int endRow) {
        const size_t offset = static_cast<size_t>(firstRow) * width;
        rows.cover(firstRow, endRow, &cov.inside[offset], &cov.alpha[offset]);
    });
    return cov;
}

}  // namespace bevelhost
