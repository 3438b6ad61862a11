// Facet shapes, the degeneracy test and the position field, in Position32
// units (common/position32.h).
#pragma once

#include <cstdint>

#include "common/fixed16.h"
#include "common/position32.h"

namespace bevel {

enum class FacetShape : uint8_t { Triangle, Quad };

constexpr int cornerCount(FacetShape shape) { return shape == FacetShape::Triangle ? 3 : 4; }

struct FacetPoint {
    Fixed16 x, y;
};

struct FacetGradient {
    FacetPoint ref;     // always P0
    double ux, uy;      // direction of the outer line
    double det;         // u x w
    double gx, gy;      // Position32 units per Fixed16 unit
    Position32 stepX;   // increment one pixel to the right
    Position32 stepY;   // ... and one row down
    Position32 rowPos;  // at the centre of the current row's first box pixel
};

// Fills everything but rowPos.  False when the facet is degenerate: its
// corners P0, P1 and P2 coincide or lie on one line.
bool buildFacetGradient(FacetShape shape, const FacetPoint* points, FacetGradient& gradient);

// Position32 at the centre of pixel (column, row).
Position32 positionAtPixelCentre(const FacetGradient& gradient, int32_t column, int32_t row);

}  // namespace bevel
