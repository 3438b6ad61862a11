// The walk of a facet whose outline goes down once and up once: every
// triangle, every convex quad, and those concave or crossed quads whose
// corners do not alternate up and down.  Every row between the top corner
// and the bottom one is then crossed by exactly one side of each of the two
// chains that run from top to bottom, so the walk steps a left and a right
// edge directly: no edge list, no sorting, no pairing.  It draws what the
// general walk (scan_converter.h) draws, byte for byte: the same edges from
// the same sides, the same box, the same row positions.
#pragma once

#include <cstdint>

#include "common/fixed16.h"
#include "common/position32.h"
#include "raster/edge_builder.h"
#include "raster/facet_geometry.h"
#include "raster/scan_converter.h"
#include "raster/target.h"

namespace bevel {

// The corners' rows decide: a quad goes down once and up once unless its
// sides go down, up, down, up in turn (or up, down, up, down).  Sides of no
// height count with neither.  Triangles always do.
inline bool goesDownOnceAndUpOnce(FacetShape shape, const FacetPoint* p) {
    if (shape == FacetShape::Triangle) return true;
    const bool zigzagDown =
        p[1].y > p[0].y && p[2].y < p[1].y && p[3].y > p[2].y && p[0].y < p[3].y;
    const bool zigzagUp = p[1].y < p[0].y && p[2].y > p[1].y && p[3].y < p[2].y && p[0].y > p[3].y;
    return !zigzagDown && !zigzagUp;
}

// The kept edges of one chain, from the top corner down.
struct EdgeChain {
    EdgeRecord edges[kMaxEdges - 1];
    int count;
};

struct FacetChains {
    EdgeChain chains[2];
    int32_t firstRow;  // the first row below the top corner's y ...
    int32_t endRow;    // ... and the row after the last one above the bottom's
    int count;         // kept edges in both chains, as the general walk counts them
    BoundingBox box;
};

// Builds the chains and the box of a facet that goesDownOnceAndUpOnce.
void buildFacetChains(FacetShape shape, const FacetPoint* points, const TargetBinding& target,
                      FacetChains& chains);

namespace detail {

// Steps along one chain: the current edge and its x at the current row.
struct ChainCursor {
    const EdgeRecord* edge;
    const EdgeRecord* end;
    WideFixed16 x;

    // Moves to the edge that crosses row y, the chain's edges before it all
    // ended above y.  False when the chain has none left.
    bool enter(int32_t y) {
        while (edge != end && edge->yEnd < y) ++edge;
        if (edge == end || edge->yStart > y) return false;
        x = edge->x + int64_t{y - edge->yStart} * edge->slope;
        return true;
    }
};

}  // namespace detail

// Walks the rows the chains cross inside the clipped box (chains.box).
template <class Shader>
void walkChains(const FacetChains& chains, const FacetGradient& g, const TargetBinding& target,
                const Shader& shader) {
    const BoundingBox& box = chains.box;
    int32_t y = chains.firstRow > box.yMin ? chains.firstRow : box.yMin;
    const int32_t end = chains.endRow < box.yMax ? chains.endRow : box.yMax;
    if (y >= end) return;
    // The general walk measures the first box row and steps down by stepY,
    // wrapping: the same sum in one product.
    Position32 rowPos = wrapAdd64(positionAtPixelCentre(g, box.xMin, box.yMin),
                                  wrapMul64(g.stepY, int64_t{y - box.yMin}));
    uint8_t* row = target.pixels + static_cast<uintptr_t>(y) * static_cast<uint32_t>(target.stride);
    const EdgeChain& left = chains.chains[0];
    const EdgeChain& right = chains.chains[1];
    detail::ChainCursor a{left.edges, left.edges + left.count, 0};
    detail::ChainCursor b{right.edges, right.edges + right.count, 0};
    if (!a.enter(y) || !b.enter(y)) return;
    // Locals, which the pixel writes cannot alias (scan_converter.h).
    const SpanFrame frame = spanFrameOf(g, box, target);
    const Shader localShader = shader;
    const Position32 stepY = g.stepY;
    const int32_t stride = target.stride;
    for (;;) {
        // Rows through which both edges stay the same.
        int32_t last = a.edge->yEnd < b.edge->yEnd ? a.edge->yEnd : b.edge->yEnd;
        if (last > end - 1) last = end - 1;
        const WideFixed16 aSlope = a.edge->slope, bSlope = b.edge->slope;
        WideFixed16 ax = a.x, bx = b.x;
        for (; y <= last; ++y) {
            // The edges may cross near a corner: the smaller x is the left end.
            const bool inOrder = ax <= bx;
            const int64_t xs = edgeColumn(inOrder ? ax : bx);
            if (xs < frame.width) shadePair(row, xs, inOrder ? bx : ax, rowPos, frame, localShader);
            ax += aSlope;
            bx += bSlope;
            rowPos = wrapAdd64(rowPos, stepY);
            row += stride;
        }
        if (y >= end) return;
        // One edge (or both) ended: the next of its chain takes over.
        a.x = ax;
        b.x = bx;
        if (a.edge->yEnd < y && !a.enter(y)) return;
        if (b.edge->yEnd < y && !b.enter(y)) return;
    }
}

}  // namespace bevel
