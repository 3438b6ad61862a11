// Cutting a shape's bevel band into the library's facets.
//
// Each outline segment gets one quad whose outer line is the segment and
// whose inner line lies the band width inward.  At a convex corner the two
// quads overlap past the corner's bisector, and the library's rule that the
// smaller position wins draws the miter.  At a concave corner a fan of
// triangles with its outer point on the corner gives a round inner join.
#pragma once

#include <array>
#include <vector>

#include "bevelhost/geometry.h"
#include "bevelhost/work_limits.h"

namespace bevelhost {

struct BandOptions {
    double width = 12.0;  // band width in pixels, above 0
    bool sunken = false;  // lean the band inward instead of outward
};

struct Facet {
    enum class Kind { Quad, Triangle };
    Kind kind = Kind::Quad;
    // Quad: P0-P1 the outer line, P2 (and normally P3) on the inner line.
    // Triangle: P0 the outer point, P1-P2 the inner line.
    std::array<Point, 4> points{};
    // The horizontal direction the facet leans to: outward for a raised band.
    double nx = 0.0;
    double ny = 0.0;
};

// A shape's contours oriented so that the filled side of every segment is on
// its left, (-dy, dx); contours that bound nothing under the fill rule and
// repeated or nearly repeated points are dropped.
std::vector<Contour> orientedBoundary(const Shape& shape);

// Throws Error for a coordinate beyond the input range or a band width that
// is not a positive finite number, and before building anything, Error or
// BandError when the band would need more than `facetLimit` facets.
// BandError too for a band wider than the largest canvas.
std::vector<Facet> buildBandFacets(const Shape& shape, const BandOptions& options,
                                   size_t facetLimit = maxFacets(kMaxCanvasSide, kMaxCanvasSide));

}  // namespace bevelhost
