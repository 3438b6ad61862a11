// One fill, from the facet's points to pixel writes.
#pragma once

#include <cstdint>

#include "common/fixed16.h"
#include "common/position32.h"
#include "raster/convex_walker.h"
#include "raster/edge_builder.h"
#include "raster/facet_geometry.h"
#include "raster/profile_table_reuse.h"
#include "raster/span_shaders.h"
#include "raster/target.h"
#include "shading/shading_state.h"

namespace bevel {

// Which span loops the fills use: the default ones, the default ones with
// AVX2 for the inside runs, or the plain one pixel at a time that they are
// tested against.
enum class SpanLoops : uint8_t { Default, Avx2, Plain };

// What set-up picks: AVX2 where the processor has it and the build its loops.
SpanLoops spanLoopsFor(bool processorHasAvx2);

// What the fills work with: the span loops set-up chose, and the working
// values of the current fill, overwritten by the next one.
struct FillState {
    SpanLoops loops;
    // Every facet takes the general walk: for comparing the walks in tests.
    bool generalWalkOnly;
    // The current facet takes the chain walk (convex_walker.h), with chains
    // and their box, rather than the general one with edges.
    bool chainWalk;
    FacetGradient gradient;
    FacetEdges edges;
    FacetChains chains;
    FacetShading shading;
    // Profile styles: the inside intensity of every position, for fills of
    // one facet factor.
    ProfileTable profileTable;
};

// Returns BEVEL_OK (drawn, degenerate or wholly clipped) or the failure code.
uint8_t fillFacet(const TargetBinding& target, const StyleSetting& style, const LightState& light,
                  FacetShape shape, const Fixed16* coordinates, double nx, double ny,
                  FillState& fill);

}  // namespace bevel
