// A facet as the library takes it: corners in 16.16 fixed point.
#pragma once

#include "bevel.h"
#include "bevelhost/facets.h"

namespace bevelhost {

struct FixedFacet {
    Facet::Kind kind;
    BevelFixed16 points[8];
    double nx, ny;
};

// Throws as requireFixedRange does for any corner, but BandError for a point
// on the inner line beyond kMaxCoordinate: the outline's points come first,
// so the shape is in range and the band reaches too far.
void requireFixedFacetRange(const Facet& facet);

// Throws as requireFixedFacetRange does.
FixedFacet toFixedFacet(const Facet& facet);

}  // namespace bevelhost
