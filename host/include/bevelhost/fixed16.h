// Conversion of facet points to the library's 16.16 fixed point.
#pragma once

#include <cstdint>

#include "bevel.h"
#include "bevelhost/facets.h"

namespace bevelhost {

// Coordinates are kept within +-16383 pixels.  The bound is the host's own:
// the library takes any 16.16 value and computes differences in 64 bits.
inline constexpr double kMaxCoordinate = 16383.0;

// Round half up, floor(v * 65536 + 1/2).  Throws Error for a non-finite value
// or one beyond kMaxCoordinate.
BevelFixed16 toFixed16(double pixels);

struct FixedFacet {
    Facet::Kind kind;
    BevelFixed16 points[8];
    double nx, ny;
};

// Throws as toFixed16 does, but BandError for a point on the inner line
// beyond kMaxCoordinate: the outline's points come first, so the shape is
// in range and the band reaches too far.
FixedFacet toFixedFacet(const Facet& facet);

}  // namespace bevelhost
