/*
 * Turns a facet's corners into edge records and a bounding box, then fits that box to the target.
 * Each side, the closing one included, adds its ends to the box and at most one record.
 */
#include "raster/edge_builder.h"

namespace bevel {

namespace {

void buildSide(FacetPoint a, FacetPoint b, const TargetBinding& target, FacetEdges& edges) {
    if (!sideReachesTarget(a, b, target)) return;
    const FacetPoint top = a.y > b.y ? b : a;
    const FacetPoint bottom = a.y > b.y ? a : b;
    extendBox(edges.box, top);
    extendBox(edges.box, bottom);
    // The box has already grown even if no record is kept; the unused slot then goes to the next
    // side.
    if (edgeRecordOf(top, bottom, edges.records[edges.count])) ++edges.count;
}

}  // namespace

void buildFacetEdges(FacetShape shape, const FacetPoint* points, const TargetBinding& target,
                     FacetEdges& edges) {
    edges.count = 0;
    edges.box = emptyBox();
    const int n = cornerCount(shape);
    for (int i = 0; i + 1 < n; ++i) buildSide(points[i], points[i + 1], target, edges);
    buildSide(points[n - 1], points[0], target, edges);  // the closing side
}

bool roundAndClipBox(BoundingBox& box, const TargetBinding& target) {
    box.xMin = fixed16RoundHalfUp(box.xMin);
    box.yMin = fixed16RoundHalfUp(box.yMin);
    box.xMax = fixed16RoundHalfUp(box.xMax);
    box.yMax = fixed16RoundHalfUp(box.yMax);
    // Minimums are inclusive and maximums exclusive: with width 100, an xMax of 130 becomes 100
    // and the last column is 99.
    if (box.xMin < 0) box.xMin = 0;
    if (box.yMin < 0) box.yMin = 0;
    if (box.xMax > target.width) box.xMax = target.width;
    if (box.yMax > target.height) box.yMax = target.height;
    return box.xMin < box.xMax && box.yMin < box.yMax;
}

}  // namespace bevel
