// One BevelPixel in memory: bytes 0-1 the position word (unsigned 16-bit
// little-endian), 2 never changed, 3 the intensity (written, never read).
#pragma once

#include <cstdint>

#include "common/position32.h"

namespace bevel {

inline uint16_t readPositionWord(const uint8_t* pixel) {
    return static_cast<uint16_t>(pixel[0] | (pixel[1] << 8));
}

inline void writePixel(uint8_t* pixel, int32_t q, uint8_t intensity) {
    pixel[0] = static_cast<uint8_t>(q);
    pixel[1] = static_cast<uint8_t>(q >> 8);
    pixel[3] = intensity;
}

// The position test: a facet's q (0 to 1023) replaces the held word when
// that is not smaller, so that on equal positions the later
// facet wins.  The vector loops make the same test on whole lanes.
inline bool takesPosition(uint16_t held, int32_t q) { return held >= q; }

inline void writeIfNotLarger(uint8_t* pixel, int32_t q, uint8_t intensity) {
    if (takesPosition(readPositionWord(pixel), q)) writePixel(pixel, q, intensity);
}

}  // namespace bevel
