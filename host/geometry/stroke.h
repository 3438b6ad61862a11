// Strokes as outlines: what a pen of some width paints along a path, as SVG
// draws it, given as convex polygons that the nonzero rule fills as their
// union.  Each segment, join and cap is one polygon running with positive
// signed area, so no offset curve is ever worked out and nothing can turn
// inside out; the fill rules' polygon library resolves the overlaps later,
// with the rest of the shape.
#pragma once

#include <cstddef>
#include <vector>

#include "bevelhost/geometry.h"
#include "bevelhost/path.h"
#include "bevelhost/work_limits.h"

namespace bevelhost {

enum class StrokeJoin { Miter, Round, Bevel };
enum class StrokeCap { Butt, Round, Square };

struct StrokeStyle {
    double width = 1.0;  // finite; 0 or less strokes nothing
    StrokeJoin join = StrokeJoin::Miter;
    // A miter longer than this many stroke widths becomes a bevel (at least 1).
    double miterLimit = 4.0;
    StrokeCap cap = StrokeCap::Butt;
    // Dashes and gaps in turn, as SVG's stroke-dasharray: a list of odd
    // length goes round twice; an empty one, one that adds up to 0 or one
    // with a negative or non-finite length is solid.
    std::vector<double> dashes;
    double dashOffset = 0.0;  // where along the pattern the path starts
};

// x' = a x + c y + e, y' = b x + d y + f, as SVG's matrix(a b c d e f).
struct StrokeTransform {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
};

// What the strokes of one shape may still take, spent as they are made, so
// that a drawing of many strokes is bounded as one of a single stroke is:
// the points of their polygons (the shape's point limit) and the steps
// through dash patterns (a change between dash and gap, or an entry read).
inline constexpr size_t kMaxDashSteps = 4 * kMaxShapePoints;

struct StrokeBudget {
    size_t points = kMaxShapePoints;
    size_t dashSteps = kMaxDashSteps;

    // Throw Error when more is asked for than is left.
    void spendPoints(size_t n);
    void spendDashSteps(size_t n);
};

// The stroke of `subpaths` (in their own user space) as polygons in canvas
// coordinates: stroked in user space and then mapped by `toCanvas`, so that
// a skew or an uneven scale makes the pen an ellipse, as in SVG; with
// `nonScaling` (SVG's vector-effect) the path is mapped first and stroked
// with the width as it is.  Round joins and caps keep within `tolerance`
// canvas pixels and turn by at most kMaxFacetTurn between chords.
//
// Throws Error, before storing more, once the budget is spent, and for a
// point beyond the input range.
std::vector<Contour> strokePolygons(const std::vector<Subpath>& subpaths, const StrokeStyle& style,
                                    const StrokeTransform& toCanvas, bool nonScaling,
                                    double tolerance, StrokeBudget& budget);

// The same with a budget of its own.
std::vector<Contour> strokePolygons(const std::vector<Subpath>& subpaths, const StrokeStyle& style,
                                    const StrokeTransform& toCanvas = {}, bool nonScaling = false,
                                    double tolerance = kDefaultTolerance);

}  // namespace bevelhost
