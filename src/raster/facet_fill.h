// One fill, from the facet's points to pixel writes.
#pragma once

#include <cstdint>

#include "common/fixed16.h"
#include "raster/edge_builder.h"
#include "raster/facet_geometry.h"
#include "raster/target.h"
#include "shading/shading_state.h"

namespace bevel {

// Working values of the current fill, overwritten by the next one.
struct FillState {
    FacetGradient gradient;
    FacetEdges edges;
    FacetShading shading;
};

// Returns BEVEL_OK (drawn, degenerate or wholly clipped) or the failure code.
uint8_t fillFacet(const TargetBinding& target, const StyleSetting& style, const LightState& light,
                  FacetShape shape, const Fixed16* coordinates, double nx, double ny,
                  FillState& fill);

}  // namespace bevel
