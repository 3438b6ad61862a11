// Outlines without the points that bound nothing: repeats, and the tips of
// spikes where the outline doubles straight back on itself.
#pragma once

#include "bevelhost/geometry.h"

namespace bevelhost {

// Points closer than this are one point: such a segment has no direction
// worth trusting, and its quad would be far thinner than any pixel.
inline constexpr double kMergeDistance = 1.0 / 1024.0;

// The closed contour without repeated points (within kMergeDistance) and
// spike tips, in time linear in its points; no two neighbours of the result
// are within kMergeDistance and none turns straight back.  Fewer than three
// points left means the contour bounds nothing.
Contour cleanedOutline(const Contour& raw);

}  // namespace bevelhost
