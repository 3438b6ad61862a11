// The position format.  Position32 is signed 64-bit fixed point with 32
// fraction bits; its upper 32 bits are the bevel position p, 0 on a facet's
// outer line and 1024 on its inner line.  Pixels with 0 <= p <= 1023 lie
// inside the band; p < 0 is outer overshoot, stored as 0, and p >= 1024 inner
// overshoot, stored as 1023.
#pragma once

#include <cstdint>

#include "common/wrapping.h"

namespace bevel {

using Position32 = int64_t;

inline constexpr int kPosition32Shift = 32;
inline constexpr Position32 kPosition32One = Position32{1} << kPosition32Shift;

// Positions 0 to 1023 span the band: the length of every per-position table.
inline constexpr int32_t kBandPositions = 1024;
// The last position inside the band, which inner overshoot is clamped to.
inline constexpr int32_t kBandLast = kBandPositions - 1;
// The first Position32 of inner overshoot.
inline constexpr Position32 kInnerOvershootStart = Position32{kBandPositions} << kPosition32Shift;

// p: the upper half, an arithmetic shift (defined for negative values).
constexpr int32_t positionOf(Position32 pos) {
    return static_cast<int32_t>(pos >> kPosition32Shift);
}

// The position i pixels along a walk from pos by stepX per pixel, wrapping
// around the 64-bit range as the walk does.
constexpr Position32 positionAfter(Position32 pos, Position32 stepX, int64_t i) {
    return wrapAdd64(pos, wrapMul64(stepX, i));
}

}  // namespace bevel
