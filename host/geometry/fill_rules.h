// The filled area of a shape as simple contours, worked out by a polygon
// library (Boost.Polygon) so that self-intersections, overlaps and holes
// come out right under either fill rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bevelhost/geometry.h"
#include "geometry/fill_grid.h"

namespace bevelhost {

// More areas than this that cross, piled over each other, are united two at
// a time: 40 000 small squares in one place took 49 s in one sweep, 20 000
// scattered rectangles 77 s and 4 GB.
inline constexpr size_t kAreasForOneSweep = 64;

// Areas pile up where the bounds of many share a place: their union's work
// (see unionWork) on the areas' bounds is more than this for each area.
inline constexpr std::uint64_t kPiledWorkPerArea = 64;

// Whether more than kAreasForOneSweep areas pile up, so that one sweep over
// them all would cost the square of the edges side by side.
bool pilesUp(const std::vector<std::vector<Contour>>& areas);

// The boundary of the area that the fill rule fills: outer contours run with
// positive signed area and holes with negative, so the filled side of every
// segment is its left, (-dy, dx).  Contours meet at most at single points.
// Points are rounded to the grid; crossings become corners.  Throws Error for
// a non-finite coordinate or one beyond kMaxCoordinate ("shape too large").
// Contours that neither cross nor touch are resolved by one sweep in time
// O(n log n); the polygon library's intersection pass runs only where they do.
// The pass costs the square of the edges that lie side by side, so simple
// contours that all run the same way (under the nonzero rule their union)
// and pile up are united two at a time (see pilesUp and unitedAreas).
std::vector<Contour> filledBoundary(const Shape& shape);

// The same, always through the polygon library's intersection pass: what
// the fast path above must agree with.
std::vector<Contour> filledBoundaryResolvingCrossings(const Shape& shape);

// The area of `boundary` (as filledBoundary gives it) with every polygon's
// inside added, whichever way the polygon runs; resolved the same way.  In
// time about linear in the edges when polygons next to each other in the
// list lie near each other (a band's facets along its outline).
std::vector<Contour> unitedArea(const std::vector<Contour>& boundary,
                                const std::vector<Contour>& polygons);

// The union of areas that each fill, under the nonzero rule, with winding
// never below 0 (resolved, or turned by orientForUnion), resolved as
// filledBoundary resolves: each area alone, then neighbours along a
// Z-order curve two at a time, swept only where their bounds meet.
std::vector<Contour> unitedAreas(std::vector<std::vector<Contour>> areas);

}  // namespace bevelhost
