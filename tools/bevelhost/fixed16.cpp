/*
 * Converts pixel coordinates to 16.16 fixed point, rounded to the nearest step with halves going
 * up, and throws for values that do not fit; a facet's four points become one flat array of x, y
 * pairs.
 */
#include "bevelhost/fixed16.h"

#include <cmath>
#include <cstdio>

#include "bevelhost/error.h"

namespace bevelhost {

BevelFixed16 toFixed16(double pixels) {
    // Tested first because a NaN compares false with the limit below and would pass it.
    if (!std::isfinite(pixels)) throw Error("non-finite coordinate");
    if (std::abs(pixels) > kMaxCoordinate) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "shape too large: coordinate %.1f lies beyond +-%.0f pixels", pixels,
                      kMaxCoordinate);
        throw Error(text);
    }
    // |pixels| * 65536 < 2^30, so the sum and the floor are exact in double.
    return static_cast<BevelFixed16>(std::floor(pixels * 65536.0 + 0.5));
}

FixedFacet toFixedFacet(const Facet& facet) {
    FixedFacet f{facet.kind, {}, facet.nx, facet.ny};
    for (int i = 0; i < 4; ++i) {
        f.points[2 * i] = toFixed16(facet.points[i].x);
        f.points[2 * i + 1] = toFixed16(facet.points[i].y);
    }
    return f;
}

}  // namespace bevelhost
