// The affine maps of SVG's `transform` attribute and CSS's `transform`
// property (which may add px to lengths and deg to angles).
#pragma once

#include <string_view>

#include "bevelhost/geometry.h"

namespace bevelhost {

// x' = a x + c y + e, y' = b x + d y + f, as SVG's matrix(a b c d e f).
struct SvgMatrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // The largest factor by which the matrix stretches a length.
    double stretch() const;
    // Whether the matrix flattens the plane onto a line or a point, so
    // that nothing drawn through it covers any area.
    bool collapses() const;
    // The map back, for a matrix that does not collapse.
    SvgMatrix inverse() const;
};

// n, then m: points go through `m` first.
SvgMatrix operator*(const SvgMatrix& n, const SvgMatrix& m);

SvgMatrix svgTranslation(double x, double y);
SvgMatrix svgScaling(double x, double y);

// A transform list.  Throws Error quoting what it cannot read.
SvgMatrix parseSvgTransform(std::string_view text);

}  // namespace bevelhost
