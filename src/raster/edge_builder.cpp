#include "raster/edge_builder.h"

namespace bevel {

namespace {

constexpr int32_t kBoxEmptyMin = INT32_MAX;
constexpr int32_t kBoxEmptyMax = INT32_MIN;

void extendBox(BoundingBox& box, FacetPoint p) {
    if (p.x < box.xMin) box.xMin = p.x;
    if (p.y < box.yMin) box.yMin = p.y;
    if (p.x > box.xMax) box.xMax = p.x;
    if (p.y > box.yMax) box.yMax = p.y;
}

bool bothAbove(FacetPoint a, FacetPoint b) { return a.y < 0 && b.y < 0; }

bool bothBelow(FacetPoint a, FacetPoint b, const TargetBinding& t) {
    return a.y >= t.bottom16 && b.y >= t.bottom16;
}

void buildSide(FacetPoint a, FacetPoint b, const TargetBinding& target, FacetEdges& edges) {
    if (a.x == b.x && a.y == b.y) return;
    if (bothAbove(a, b) || bothBelow(a, b, target)) return;
    const FacetPoint top = a.y > b.y ? b : a;
    const FacetPoint bottom = a.y > b.y ? a : b;
    extendBox(edges.box, top);
    extendBox(edges.box, bottom);

    const WideFixed16 slope = edgeSlope(top, bottom);
    // Move x from top.y to the centre of top's row; the offset is below 2^15.
    const int64_t offsetFromCentre = fixed16Fraction(top.y) - kFixed16Half;
    WideFixed16 x = top.x - ((offsetFromCentre * slope) >> kFixed16Shift);
    // A top at or below its row's centre starts on the next row.
    int32_t yStart = fixed16Floor(top.y);
    if (fixed16HalfBit(top.y)) {
        yStart += 1;
        x += slope;
    }
    const int32_t yEnd = fixed16RoundHalfUp(bottom.y) - 1;
    if (yEnd < 0 || yStart > yEnd) return;
    edges.records[edges.count++] = EdgeRecord{x, slope, yStart, yEnd};
}

}  // namespace

WideFixed16 edgeSlope(FacetPoint top, FacetPoint bottom) {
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

void buildFacetEdges(FacetShape shape, const FacetPoint* points, const TargetBinding& target,
                     FacetEdges& edges) {
    edges.count = 0;
    edges.box = BoundingBox{kBoxEmptyMin, kBoxEmptyMin, kBoxEmptyMax, kBoxEmptyMax};
    const int n = cornerCount(shape);
    for (int i = 0; i + 1 < n; ++i) buildSide(points[i], points[i + 1], target, edges);
    buildSide(points[n - 1], points[0], target, edges);  // the closing side
}

bool roundAndClipBox(BoundingBox& box, const TargetBinding& target) {
    box.xMin = fixed16RoundHalfUp(box.xMin);
    box.yMin = fixed16RoundHalfUp(box.yMin);
    box.xMax = fixed16RoundHalfUp(box.xMax);
    box.yMax = fixed16RoundHalfUp(box.yMax);
    if (box.xMin < 0) box.xMin = 0;
    if (box.yMin < 0) box.yMin = 0;
    if (box.xMax > target.width) box.xMax = target.width;
    if (box.yMax > target.height) box.yMax = target.height;
    return box.xMin < box.xMax && box.yMin < box.yMax;
}

}  // namespace bevel
