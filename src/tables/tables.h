// The library's fixed tables, generated from their rules by
// generate_tables.cpp into generated_tables.cpp.
#pragma once

#include <cstdint>

#include "common/position32.h"

namespace bevel::tables {

inline constexpr int kIntensityCurveSize = 16512;  // lighting indexes 0 to 16511
inline constexpr int kIntensityCurveLast = kIntensityCurveSize - 1;
inline constexpr int kIntensityCurveFirstFull = 16383;  // from here on every entry is 255

// Intensity byte by lighting index, 16384 x cos(normal, light).
extern const uint8_t kIntensityCurve[kIntensityCurveSize];

// Profile heights z(q), scaled by 2^26 (2^25 for style 1), by position.
extern const int32_t kProfileTable1[kBandPositions];
extern const int32_t kProfileTable2[kBandPositions];
extern const int32_t kProfileTable4[kBandPositions];
extern const int32_t kProfileTable5[kBandPositions];
extern const int32_t kProfileTable6[kBandPositions];
extern const int32_t kProfileTable7[kBandPositions];
extern const int32_t kProfileTable12[kBandPositions];
extern const int32_t kProfileTable14[kBandPositions];

// 1024 x h(q) of the multi-arc styles, by position.
extern const int32_t kSlopeTable12[kBandPositions];
extern const int32_t kSlopeTable14[kBandPositions];

}  // namespace bevel::tables
