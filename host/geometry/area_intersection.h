// The area that two areas cover both: what a clip leaves of a drawing.
#pragma once

#include <cstddef>
#include <vector>

#include "bevelhost/geometry.h"

namespace bevelhost {

// Both areas as contours that the nonzero rule fills, with winding 0 or
// more; the result is their common area: the boundary in the form
// filledBoundary gives (outer contours positive, holes negative, rounded to
// its grid), or, where one area lies wholly inside the other, that one's
// contours as they are.  Throws Error as filledBoundary does.  Where one
// lies wholly inside or outside the other no sweep is needed; `sweptPoints`,
// when given, says how many points went through the polygon library's
// sweeps (0 then).
std::vector<Contour> intersectionOf(const std::vector<Contour>& a, const std::vector<Contour>& b,
                                    size_t* sweptPoints = nullptr);

}  // namespace bevelhost
