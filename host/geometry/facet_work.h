// What drawing a band's facets would cost, checked before any drawing.
#pragma once

#include <vector>

#include "bevelhost/facets.h"

namespace bevelhost {

// Throws BandError when the facets would take more work than
// maxFacetWork allows on a width x height canvas (a narrower band always
// takes less), or reach beyond the fixed-point range.
void requireFacetWork(const std::vector<Facet>& facets, int width, int height);

}  // namespace bevelhost
