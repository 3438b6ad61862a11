// Whether contours on the fill grid touch or cross at all, and where they do
// not, how deep each one lies: one sweep in time O(n log n), so that the
// common outline (a glyph, an icon, a zigzag of 10^5 teeth) needs no
// intersection pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "bevelhost/geometry.h"

namespace bevelhost {

struct GridVertex {
    std::int32_t x = 0, y = 0;
    friend bool operator==(GridVertex a, GridVertex b) { return a.x == b.x && a.y == b.y; }
};

// The winding numbers on either side of one contour: of the area just
// outside it (from the other contours alone) and just inside it; and how
// many other contours hold it.
struct ContourWindings {
    int outside = 0, inside = 0;
    int depth = 0;
};

// Coordinates beyond this are left to the polygon library: differences of
// two stay within 2^27 and cross products within 2^55, exact in 64 bits.
inline constexpr std::int32_t kMaxSweepCoordinate = std::int32_t{1} << 26;

// The polygon library joins a vertex to any edge through the grid cell above
// and right of it, so that its contours differ from the input's by slivers
// of a cell or so.  Up to this many edges such an outline is left to the
// library, so that the pictures stay the library's to the bit (its pass
// takes a tenth of a second there); beyond it the library's pass over edges
// that close together takes seconds to minutes (16 384 nested rectangles
// 1.5 cells apart: 35 s), and the sweep's exact contours are taken instead.
inline constexpr size_t kMaxEdgesJoinedAsTheLibraryDoes = size_t{1} << 12;

// Each contour's windings, in the order of the contours, when no two of their
// edges meet except neighbours of one contour at their shared vertex, no
// contour turns straight back on itself, and (up to
// kMaxEdgesJoinedAsTheLibraryDoes edges) no edge passes through the grid
// cell of a vertex not its own; std::nullopt otherwise (or beyond
// kMaxSweepCoordinate).  Contours are closed, without repeated neighbours
// (first and last included); a contour of one point has no edge and winds 0.
std::optional<std::vector<ContourWindings>> uncrossedWindings(
    const std::vector<std::vector<GridVertex>>& contours);

// The contours rounded to the fill grid as the fill rules round them,
// without repeated neighbours; std::nullopt where a coordinate is not finite
// or lies beyond kMaxSweepCoordinate.
std::optional<std::vector<std::vector<GridVertex>>> onFillGrid(
    const std::vector<Contour>& contours);

}  // namespace bevelhost
