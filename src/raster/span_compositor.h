// Writing one span of one facet: per pixel the position field, clamped to the
// band, is kept only where it is not larger than what the pixel holds.  Equal
// positions let the later facet win.
//
// Pixel bytes: 0-1 the position word (unsigned 16-bit little-endian), 2 never
// touched, 3 the intensity (written, never read).
#pragma once

#include <cstdint>

#include "common/wrapping.h"

namespace bevel {

inline constexpr int32_t kBandLast = 1023;   // clamped position of inner overshoot
inline constexpr int kPosition32Shift = 32;  // Position32 fraction bits

inline uint16_t readPositionWord(const uint8_t* pixel) {
    return static_cast<uint16_t>(pixel[0] | (pixel[1] << 8));
}

inline void writePixel(uint8_t* pixel, int32_t q, uint8_t intensity) {
    pixel[0] = static_cast<uint8_t>(q);
    pixel[1] = static_cast<uint8_t>(q >> 8);
    pixel[3] = intensity;
}

// Shader: inside(q) for 0 <= p <= 1023, outer() for p < 0, inner() for p >= 1024.
// The intensity is worked out only for pixels that are written.
template <class Shader>
void compositeSpan(uint8_t* row, int32_t xs, int32_t xe, int64_t pos, int64_t stepX,
                   const Shader& shader) {
    uint8_t* pixel = row + static_cast<intptr_t>(xs) * 4;
    for (int32_t x = xs; x < xe; ++x, pixel += 4) {
        const int32_t p = static_cast<int32_t>(pos >> kPosition32Shift);
        const uint16_t held = readPositionWord(pixel);
        if (p < 0) {
            writePixel(pixel, 0, shader.outer());  // q = 0 always wins
        } else if (p > kBandLast) {
            if (held >= kBandLast) writePixel(pixel, kBandLast, shader.inner());
        } else if (held >= p) {
            writePixel(pixel, p, shader.inside(p));
        }
        pos = wrapAdd64(pos, stepX);
    }
}

}  // namespace bevel
