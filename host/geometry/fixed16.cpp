#include "bevelhost/fixed16.h"

#include <cmath>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"

namespace bevelhost {

namespace {

std::string beyondRange(double pixels) {
    return "coordinate " + shortNumber(pixels) + " lies beyond +-" + shortNumber(kMaxCoordinate) +
           " pixels";
}

// Quads have their outer line in P0-P1, triangles their outer point in P0
// (repeated in P3); the other points lie on the inner line.
bool onOutline(Facet::Kind kind, int i) {
    return kind == Facet::Kind::Quad ? i < 2 : i == 0 || i == 3;
}

}  // namespace

BevelFixed16 toFixed16(double pixels) {
    if (!std::isfinite(pixels)) throw Error("non-finite coordinate");
    if (std::abs(pixels) > kMaxCoordinate) throw Error("shape too large: " + beyondRange(pixels));
    // |pixels| * 65536 < 2^30, so the sum and the floor are exact in double.
    return integerFrom<BevelFixed16>(std::floor(pixels * 65536.0 + 0.5));
}

FixedFacet toFixedFacet(const Facet& facet) {
    FixedFacet f{facet.kind, {}, facet.nx, facet.ny};
    for (int i = 0; i < 4; ++i) {
        const Point p = facet.points[i];
        // An outline in range with an inner line beyond it: the band is to blame.
        if (!onOutline(facet.kind, i)) {
            for (double v : {p.x, p.y}) {
                if (std::isfinite(v) && std::abs(v) > kMaxCoordinate) {
                    throw BandError("the band's inner line leaves the fixed-point range: " +
                                    beyondRange(v));
                }
            }
        }
        f.points[2 * i] = toFixed16(p.x);
        f.points[2 * i + 1] = toFixed16(p.y);
    }
    return f;
}

}  // namespace bevelhost
