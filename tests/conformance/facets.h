// Facets for the conformance scenarios: every kind a host sends or could
// send, drawn from the seeded source around a box of the target.
#pragma once

#include <cstdint>

#include "seeded_random.h"

namespace bevel_conformance {

struct Facet {
    bool quad;
    bool nullPoints;    // pass a null points pointer
    int32_t points[8];  // Fixed16 x, y pairs; a triangle uses six
    double nx, ny;
};

// Where the facets gather, in pixels.  Corners stay within a few thousand
// pixels of it, and well inside the Fixed16 range.
struct FocusBox {
    int32_t x0, y0, x1, y1;
};

// A ring of four quads around a rectangle, as hosts cut a bevel band.
inline constexpr int kMaxFacetsPerDraw = 4;

// Draws one kind of facet for a width x height target and writes 1 to
// kMaxFacetsPerDraw facets; returns how many.
int drawFacets(SeededRandom& rng, const FocusBox& focus, int32_t width, int32_t height,
               Facet (&out)[kMaxFacetsPerDraw]);

}  // namespace bevel_conformance
