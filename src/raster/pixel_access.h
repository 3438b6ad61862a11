// One BevelPixel in memory: bytes 0-1 the position word (unsigned 16-bit
// little-endian), 2 never changed, 3 the intensity (written, never read).
#pragma once

#include <cstdint>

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

// The word test: a facet's q replaces what the pixel holds when it is not
// larger, so that on equal positions the later facet wins.
inline void writeIfNotLarger(uint8_t* pixel, int32_t q, uint8_t intensity) {
    if (readPositionWord(pixel) >= q) writePixel(pixel, q, intensity);
}

inline int32_t positionOf(int64_t pos) { return static_cast<int32_t>(pos >> kPosition32Shift); }

}  // namespace bevel
