// Shapes that are painted one over another, each under its own fill rule,
// made into one shape that the nonzero rule fills as their union.
#pragma once

#include <cstddef>

#include "bevelhost/geometry.h"

namespace bevelhost {

// Turns the contours of one painted part so that the nonzero rule fills
// what its own rule fills, with winding +1 or more and never below 0:
// a nonzero part runs, as a whole, with positive signed area; an even-odd
// part has each contour positive or negative as its nesting depth among the
// part's contours is even or odd.  Parts so turned can be put together and
// filled by NonZero as their union.  Points are kept exactly.  Contours are
// expected not to cross each other (crossings are resolved later, by the
// fill rules' polygon library); an even-odd part of more than
// kMaxNestedContours contours is left as it is, which is right unless
// it also overlaps another part.
inline constexpr size_t kMaxNestedContours = 4096;

void orientForUnion(Shape& part);

}  // namespace bevelhost
