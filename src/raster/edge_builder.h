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
inline WideFixed16 edgeSlope(FacetPoint top, FacetPoint bottom) {
    // Differences of two Fixed16 values need 33 bits.
    const int64_t dx = int64_t{bottom.x} - top.x;
    const int64_t dy = int64_t{bottom.y} - top.y;
    if (dy == 0) return dx;
    const uint64_t magnitude = static_cast<uint64_t>(dx < 0 ? -dx : dx);
    const uint64_t q = (magnitude << kFixed16Shift) / static_cast<uint64_t>(dy);  // below 2^48
    // A step that does not fit in 31 bits takes the side's whole run in one row.
    if (q >= (uint64_t{1} << 31)) return dx;
    const int64_t step = static_cast<int64_t>(q);
    return dx < 0 ? -step : step;
}

// The pieces of buildFacetEdges, inline for walks that build their own edges.

// Before the first side: every side's corners extend it.
inline BoundingBox emptyBox() { return BoundingBox{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}; }

inline void extendBox(BoundingBox& box, FacetPoint p) {
    if (p.x < box.xMin) box.xMin = p.x;
    if (p.y < box.yMin) box.yMin = p.y;
    if (p.x > box.xMax) box.xMax = p.x;
    if (p.y > box.yMax) box.yMax = p.y;
}

// False for a side of no length and one wholly above or below the target:
// such a side neither makes an edge nor extends the box.
inline bool sideReachesTarget(FacetPoint a, FacetPoint b, const TargetBinding& target) {
    if (a.x == b.x && a.y == b.y) return false;
    const bool bothAbove = a.y < 0 && b.y < 0;
    const bool bothBelow = a.y >= target.bottom16 && b.y >= target.bottom16;
    return !bothAbove && !bothBelow;
}

// The edge of the side from top to bottom (top.y <= bottom.y); false when it
// covers no row at or below row 0.
inline bool edgeRecordOf(FacetPoint top, FacetPoint bottom, EdgeRecord& record) {
    // A top at or below its row's centre starts on the next row.
    const int32_t yStart = fixed16RoundHalfUp(top.y);
    const int32_t yEnd = fixed16RoundHalfUp(bottom.y) - 1;
    if (yEnd < 0 || yStart > yEnd) return false;
    const WideFixed16 slope = edgeSlope(top, bottom);
    // Move x from top.y to the centre of top's row; the offset is below 2^15.
    const int64_t offsetFromCentre = fixed16Fraction(top.y) - kFixed16Half;
    WideFixed16 x = top.x - ((offsetFromCentre * slope) >> kFixed16Shift);
    if (fixed16HalfBit(top.y)) x += slope;
    record = EdgeRecord{x, slope, yStart, yEnd};
    return true;
}

// The box rounded half up and clipped to the target.  False when empty.
bool roundAndClipBox(BoundingBox& box, const TargetBinding& target);

}  // namespace bevel
