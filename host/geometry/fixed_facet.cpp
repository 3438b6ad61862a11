#include "bevelhost/fixed_facet.h"

#include <cmath>

#include "bevelhost/error.h"
#include "geometry/fixed_point.h"

namespace bevelhost {

namespace {

// Quads have their outer line in P0-P1, triangles their outer point in P0
// (repeated in P3); the other points lie on the inner line.
bool onOutline(Facet::Kind kind, int i) {
    return kind == Facet::Kind::Quad ? i < 2 : i == 0 || i == 3;
}

}  // namespace

void requireFixedFacetRange(const Facet& facet) {
    for (int i = 0; i < 4; ++i) {
        const Point p = facet.points[i];
        // An outline in range with an inner line beyond it: the band is to blame.
        if (!onOutline(facet.kind, i)) {
            for (double v : {p.x, p.y}) {
                if (std::isfinite(v) && std::abs(v) > kMaxCoordinate) {
                    throw BandError("the band's inner line leaves the fixed-point range: " +
                                    fixedRangeProblem(v));
                }
            }
        }
        requireFixedRange(p.x);
        requireFixedRange(p.y);
    }
}

FixedFacet toFixedFacet(const Facet& facet) {
    requireFixedFacetRange(facet);
    FixedFacet f{facet.kind, {}, facet.nx, facet.ny};
    for (int i = 0; i < 4; ++i) {
        f.points[2 * i] = toFixed16(facet.points[i].x);
        f.points[2 * i + 1] = toFixed16(facet.points[i].y);
    }
    return f;
}

}  // namespace bevelhost
