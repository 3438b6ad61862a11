// Fixed16: signed 32-bit fixed point with 16 fraction bits, one pixel = 65536.
// Pixel i covers [i, i + 1) and has its centre at i + 0.5.
//
// Edges hold their x as WideFixed16, the same format in 64 bits: a side may
// run more than 32767 pixels, and a walk down it must not wrap.
#pragma once

#include <cstdint>

namespace bevel {

using Fixed16 = int32_t;
using WideFixed16 = int64_t;

inline constexpr int kFixed16Shift = 16;
inline constexpr int32_t kFixed16One = 1 << kFixed16Shift;
inline constexpr int32_t kFixed16Half = kFixed16One / 2;  // a pixel centre's offset

// floor(v / 65536): arithmetic shift, defined for negative values since C++20.
constexpr int32_t fixed16Floor(Fixed16 v) { return v >> kFixed16Shift; }

// The fraction bits, 0 to 65535, also for negative v.
constexpr int32_t fixed16Fraction(Fixed16 v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v) & 0xFFFFu);
}

// Bit 15: set when the fraction is one half or more.
constexpr int32_t fixed16HalfBit(Fixed16 v) { return (v >> 15) & 1; }

// Round half up, floor(v + 1/2), without forming v + 32768 (which could
// overflow): the integer part plus the half bit.
constexpr int32_t fixed16RoundHalfUp(Fixed16 v) { return fixed16Floor(v) + fixed16HalfBit(v); }

}  // namespace bevel
