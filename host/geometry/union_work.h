// What uniting a band's facet polygons would cost, checked before the union:
// the polygon library's intersection pass tests polygons that lie near each
// other pair by pair, and a wide band along an outline of many small teeth
// piles hundreds of long facets over every place (their union then has
// holes in numbers that grow as the square of the teeth).
#pragma once

#include <cstdint>
#include <vector>

#include "bevelhost/geometry.h"

namespace bevelhost {

// Cells of 4 x 4 pixels; the union's work is the sum over cells of the
// square of the polygons whose bounds reach into the cell.
inline constexpr double kUnionCellPixels = 4.0;

// The most union work done by the polygon library, a second or two: on the
// build machine a gear of 1 000 teeth between radii 200 and 195 with a band
// 150 wide outside it measures 6.9e7 and unites in 1.1 s, 4 000 teeth
// measure 1.03e9 (27 s).  Above it the area is left to the nonzero rule.
inline constexpr std::uint64_t kMaxUnionWork = std::uint64_t{1} << 27;

// The work measure above, counted no further than `cap`.
std::uint64_t unionWork(const std::vector<Contour>& polygons, std::uint64_t cap);

// Whether the work is within kMaxUnionWork.
bool unitesCheaply(const std::vector<Contour>& polygons);

}  // namespace bevelhost
