// Exact argument reduction for the sine and cosine: x = q pi/2 + r with
// |r| <= pi/4, for every finite double x.
#pragma once

#include <cstdint>

#include "common/double_double.h"

namespace bevel {

struct QuarterTurns {
    uint32_t quadrant;       // q mod 4
    DoubleDouble remainder;  // r, to about 106 bits
};

// x must be finite and at least pi/4 (smaller arguments need no reduction).
QuarterTurns reduceByQuarterTurns(double x);

}  // namespace bevel
