// Whether contours cross or touch, themselves or each other: only then does
// a fill rule need the polygon library to work out what it fills.
#pragma once

#include <vector>

#include "bevelhost/geometry.h"

namespace bevelhost {

// True when two edges that are not neighbours along a contour meet, and
// also when the check would take more than a few dozen comparisons per edge
// (many edges side by side), since the answer is then left to the polygon
// library.  False means the contours are simple and apart.
bool contoursMayCross(const std::vector<Contour>& contours);

}  // namespace bevelhost
