// Edge records from a facet's sides, and the facet's bounding box.
#pragma once

#include <cstdint>

#include "common/fixed16.h"
#include "raster/facet_geometry.h"
#include "raster/target.h"

namespace bevel {

inline constexpr int kMaxEdges = 4;

// |slope| < 2^32 and x stays within 2^49 over any walk, so plain 64-bit
// arithmetic cannot overflow.
struct EdgeRecord {
    WideFixed16 x;      // x at the centre of the current row
    WideFixed16 slope;  // change of x per row
    int32_t yStart;     // first row covered
    int32_t yEnd;       // last row covered, inclusive
};

struct BoundingBox {
    int32_t xMin, yMin, xMax, yMax;  // Fixed16 while built, then integer bounds
};

struct FacetEdges {
    EdgeRecord records[kMaxEdges];
    int count;
    BoundingBox box;
};

// Builds the kept sides in the order (P0, P1), (P1, P2), ... (Pn, P0).  A side
// covers exactly the rows whose centre c satisfies top.y < c <= bottom.y.
void buildFacetEdges(FacetShape shape, const FacetPoint* points, const TargetBinding& target,
                     FacetEdges& edges);

// Change of x per row of the side from top to bottom (top.y <= bottom.y).
WideFixed16 edgeSlope(FacetPoint top, FacetPoint bottom);

// The box rounded half up and clipped to the target.  False when empty.
bool roundAndClipBox(BoundingBox& box, const TargetBinding& target);

}  // namespace bevel
