// Lighting index to intensity byte.
#pragma once

#include <cstdint>

#include "tables/tables.h"

namespace bevel {

// Lighting indexes are 16384 x cos(normal, light): 16384 is a unit normal lit
// straight along it.
inline constexpr double kLightingIndexScale = 16384.0;

// Negative indexes read entry 0.  Indexes past the curve's end, which only a
// facet direction longer than 1 produces, read its last entry (255).
inline uint8_t intensityForIndex(int32_t index) {
    if (index < 0) index = 0;
    if (index > tables::kIntensityCurveLast) index = tables::kIntensityCurveLast;
    return tables::kIntensityCurve[index];
}

}  // namespace bevel
