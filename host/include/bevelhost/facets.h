// Cutting a shape's bevel band into the library's facets.
//
// Each outline segment gets one quad whose outer line is the segment and
// whose inner line lies the band width away on the band's side.  At a
// convex corner the two quads overlap past the corner's bisector, and the
// library's rule that the smaller position wins draws the miter.  At a
// concave corner the quads leave a gap, which the join fills: each quad
// running on to the bisector (miter), one triangle (bevel), or a fan of
// triangles around the corner (round).  A band outside the outline is the
// same band along the outline walked the other way, so there the shape's
// convex corners take the join.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "bevelhost/geometry.h"
#include "bevelhost/work_limits.h"

namespace bevelhost {

// Where the band lies: inside the outline; outside it (the shape stands on
// a band that falls to its surroundings); half inside and half outside, one
// slope across the outline (emboss); or inside raised and outside sunken
// toward the outline (pillow).
enum class BandPlacement { Inner, Outer, Emboss, Pillow };

// How the band turns a concave corner, as an SVG stroke joins its segments.
enum class BandJoin { Miter, Round, Bevel };

struct BandOptions {
    double width = 12.0;  // band width in pixels, above 0
    bool sunken = false;  // lean the band inward instead of outward
    BandPlacement placement = BandPlacement::Inner;
    BandJoin join = BandJoin::Miter;
    // A miter longer than this many band widths falls back to a bevel, at
    // least 1 (SVG's stroke-miterlimit).  Sharp convex tips are cut at the
    // same length.
    double miterLimit = 4.0;
    // Largest distance in pixels between a round join and its wedges.
    double tolerance = 0.1;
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

// The boundary of a shape's filled area under its fill rule (crossings,
// overlaps and holes resolved), each contour filled on its left, (-dy, dx);
// repeated or nearly repeated points are dropped.
std::vector<Contour> orientedBoundary(const Shape& shape);

// Throws Error for a coordinate beyond the input range, a band width or
// tolerance that is not a positive finite number, or a miter limit below 1,
// and before building anything, Error or BandError when the band would need
// more than `facetLimit` facets.  BandError too for a band wider than the
// largest canvas.
std::vector<Facet> buildBandFacets(const Shape& shape, const BandOptions& options,
                                   size_t facetLimit = maxFacets(kMaxCanvasSide, kMaxCanvasSide));

// The area the finished picture on a width x height canvas covers: the
// shape, grown by the part of the band that lies outside it (cut off a
// pixel beyond the canvas), for the nonzero rule.  Resolved, except where
// the facets pile up too thickly to unite in a second or two: then it is the
// shape's boundary and every facet turned to run positive.  Throws as
// buildBandFacets does with the canvas's facet limit, and Error for a canvas
// that requireCanvas refuses.
Shape paintedRegion(const Shape& shape, const BandOptions& options, int width, int height);

// The painted region, and the part of it whose pixels the facets may take
// where that is not all of it: for an outer band, the painted region less
// the shape, whose face stays untouched.  One pass for both.  Where the
// painted region is left unresolved, an outer band's region is not worked
// out either: bandOutsideShape says it is the painted region less the shape.
struct BandRegions {
    Shape painted;
    std::optional<Shape> band;
    bool bandOutsideShape = false;
};
BandRegions bandRegions(const Shape& shape, const BandOptions& options, int width, int height);

// buildBandFacets and bandRegions for a boundary that orientedBoundary
// gave, so that a caller needing both resolves the shape once.
std::vector<Facet> facetsAlong(const std::vector<Contour>& boundary, const BandOptions& options,
                               size_t facetLimit);
BandRegions regionsAlong(const std::vector<Contour>& boundary, const BandOptions& options,
                         int width, int height);

// The bounds of the painted region, without resolving it.
Bounds paintedBounds(const Shape& shape, const BandOptions& options);

}  // namespace bevelhost
