// Walking a facet's rows: the active edges are paired left to right into
// spans (even-odd), and each span is clipped to the target's columns and
// handed to the compositor.
//
// Coverage rule, rows and columns alike: a pixel is covered when
// left < centre <= right, with edge x values rounded half up to columns.
#pragma once

#include <cstdint>

#include "bevel.h"
#include "common/fixed16.h"
#include "common/float_to_int.h"
#include "common/position32.h"
#include "raster/active_edge_list.h"
#include "raster/edge_builder.h"
#include "raster/facet_geometry.h"
#include "raster/span_compositor.h"
#include "raster/target.h"

namespace bevel {

// Column of an edge's x: rounded half up.  Edge x values stay within 2^49
// (edge_builder.h), so adding the half cannot overflow.
inline int64_t edgeColumn(WideFixed16 x) { return (x + kFixed16Half) >> kFixed16Shift; }

// What the spans of one facet need of it and of the target.  A walk keeps
// it in a local: the pixel writes go through byte pointers, which may alias
// any memory, so fields read through a reference would be read again after
// every write.
struct SpanFrame {
    int32_t width;
    int32_t xMin;  // the clipped box's first column
    double gx;
    Position32 stepX;
    // |gx| < 2^31: every span's offset from xMin times gx is then below
    // 2^61 in size, and rounds without range checks.
    bool startsInRange;
};

inline SpanFrame spanFrameOf(const FacetGradient& g, const BoundingBox& box,
                             const TargetBinding& target) {
    constexpr double kTwo31 = 2147483648.0;
    return SpanFrame{target.width, box.xMin, g.gx, g.stepX, g.gx < kTwo31 && g.gx > -kTwo31};
}

// Position32 at the first pixel of a span starting at column xs.  Taken from
// the floating-point product once per span; later pixels add stepX.
inline Position32 spanStartPosition(Position32 rowPos, const SpanFrame& frame, int32_t xs) {
    const int32_t offset = (xs - frame.xMin) * kFixed16One;  // |xs - xMin| <= 16384
    const double product = static_cast<double>(offset) * frame.gx;
    return wrapAdd64(rowPos,
                     frame.startsInRange ? roundToInt64Below2To62(product) : roundToInt64(product));
}

// The span between a pair of edges in one row, the left edge's column xs
// already known to lie before the target's width.  False when the span
// reaches the width: the row ends there.
template <class Shader>
[[gnu::always_inline]] inline bool shadePair(uint8_t* row, int64_t xs, WideFixed16 rightX,
                                             Position32 rowPos, const SpanFrame& frame,
                                             const Shader& shader) {
    if (xs < 0) xs = 0;
    int64_t xe = edgeColumn(rightX);
    const bool lastInRow = xe >= frame.width;
    if (lastInRow) xe = frame.width;
    if (xs < xe) {
        // Both lie in [0, width] now.
        const int32_t first = static_cast<int32_t>(xs), end = static_cast<int32_t>(xe);
        compositeSpan(row, first, end, spanStartPosition(rowPos, frame, first), frame.stepX,
                      shader);
    }
    return !lastInRow;
}

// Pairs the active edges left to right (even-odd).  Returns false when a
// left edge has no partner.
template <class Shader>
bool shadeRow(const ActiveEdgeList& list, uint8_t* row, Position32 rowPos, const SpanFrame& frame,
              const Shader& shader) {
    const int n = list.activeCount();
    for (int i = 0; i < n; i += 2) {
        const int64_t xs = edgeColumn(list.active(i).x);
        if (xs >= frame.width) break;
        // Every row is crossed by an even number of live sides; this guards
        // the pairing all the same.
        if (i + 1 >= n) return false;
        if (!shadePair(row, xs, list.active(i + 1).x, rowPos, frame, shader)) break;
    }
    return true;
}

// Returns BEVEL_OK, or BEVEL_ERR_UNPAIRED_EDGE when a left edge has no partner
// (spans shaded before that stay written).
template <class Shader>
uint8_t walkRows(FacetEdges& edges, const BoundingBox& box, FacetGradient& g,
                 const TargetBinding& target, const Shader& shader) {
    ActiveEdgeList list;
    list.reset(edges.records, edges.count);
    const SpanFrame frame = spanFrameOf(g, box, target);
    g.rowPos = positionAtPixelCentre(g, box.xMin, box.yMin);
    uint8_t* row =
        target.pixels + static_cast<uintptr_t>(box.yMin) * static_cast<uint32_t>(target.stride);
    const auto nextRow = [&] {
        g.rowPos = wrapAdd64(g.rowPos, g.stepY);
        row += target.stride;
    };

    for (int32_t y = box.yMin; y < box.yMax; ++y) {
        list.enterRow(y);
        if (!shadeRow(list, row, g.rowPos, frame, shader)) return BEVEL_ERR_UNPAIRED_EDGE;
        // Most rows of most facets are crossed by the same two edges: walk
        // those without the list's bookkeeping, doing what enterRow and
        // shadeRow would.  Edges that cross swap places in the pair.
        if (list.activeCount() == 2) {
            EdgeRecord& a = list.active(0);
            EdgeRecord& b = list.active(1);
            for (const int32_t last = list.lastRowUnchanged(box.yMax - 1); y < last; ++y) {
                nextRow();
                a.x += a.slope;
                b.x += b.slope;
                const bool inOrder = a.x <= b.x;
                const int64_t xs = edgeColumn(inOrder ? a.x : b.x);
                if (xs < frame.width) {
                    shadePair(row, xs, inOrder ? b.x : a.x, g.rowPos, frame, shader);
                }
            }
        }
        nextRow();
    }
    return BEVEL_OK;
}

}  // namespace bevel
