// Pixel coordinates in the library's 16.16 fixed point.
#pragma once

#include <string>

#include "bevel.h"

namespace bevelhost {

// Coordinates are kept within +-16383 pixels.  The bound is the host's own:
// the library takes any 16.16 value and computes differences in 64 bits.
inline constexpr double kMaxCoordinate = 16383.0;

// What is wrong with a value beyond kMaxCoordinate, e.g. "coordinate 2e+04
// lies beyond +-16383 pixels".
std::string fixedRangeProblem(double pixels);

// Throws Error ("shape too large: ...") for a finite value beyond
// kMaxCoordinate, and for a non-finite one.
void requireFixedRange(double pixels);

// Round half up, floor(v * 65536 + 1/2).  Throws as requireFixedRange does.
BevelFixed16 toFixed16(double pixels);

}  // namespace bevelhost
