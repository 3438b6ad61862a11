// The library's fixed tables, generated from their rules by
// generate_tables.cpp into generated_tables.cpp.
#pragma once

#include <cstdint>

namespace bevel::tables {

inline constexpr int kPositionCount = 1024;        // positions 0 to 1023 span the band
inline constexpr int kIntensityCurveSize = 16512;  // lighting indexes 0 to 16511
inline constexpr int kIntensityCurveLast = kIntensityCurveSize - 1;

// Intensity byte by lighting index, 16384 x cos(normal, light).
extern const uint8_t kIntensityCurve[kIntensityCurveSize];

// Profile heights z(q), scaled by 2^26 (2^25 for style 1), by position.
extern const int32_t kProfileTable1[kPositionCount];
extern const int32_t kProfileTable2[kPositionCount];
extern const int32_t kProfileTable4[kPositionCount];
extern const int32_t kProfileTable5[kPositionCount];
extern const int32_t kProfileTable6[kPositionCount];
extern const int32_t kProfileTable7[kPositionCount];
extern const int32_t kProfileTable12[kPositionCount];
extern const int32_t kProfileTable14[kPositionCount];

// 1024 x h(q) of the multi-arc styles, by position.
extern const int32_t kSlopeTable12[kPositionCount];
extern const int32_t kSlopeTable14[kPositionCount];

}  // namespace bevel::tables
