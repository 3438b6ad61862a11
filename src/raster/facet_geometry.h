// Facet shapes, the degeneracy test and the position field.
//
// Positions are Position32: signed 64-bit fixed point with 32 fraction bits,
// 0 on the facet's outer line and 1024 x 2^32 on its inner line.
#pragma once

#include <cstdint>

#include "common/fixed16.h"

namespace bevel {

enum class FacetShape : uint8_t { Triangle, Quad };

constexpr int cornerCount(FacetShape shape) { return shape == FacetShape::Triangle ? 3 : 4; }

struct FacetPoint {
    Fixed16 x, y;
};

struct FacetGradient {
    FacetPoint ref;  // always P0
    double ux, uy;   // direction of the outer line
    double det;      // u x w
    double gx, gy;   // Position32 units per Fixed16 unit
    int64_t stepX;   // Position32 increment one pixel to the right
    int64_t stepY;   // ... and one row down
    int64_t rowPos;  // at the centre of the current row's first box pixel
};

// Fills everything but rowPos.  False when the facet is degenerate: its
// corners P0, P1 and P2 coincide or lie on one line.
bool buildFacetGradient(FacetShape shape, const FacetPoint* points, FacetGradient& gradient);

// Position32 at the centre of pixel (column, row).
int64_t positionAtPixelCentre(const FacetGradient& gradient, int32_t column, int32_t row);

}  // namespace bevel
