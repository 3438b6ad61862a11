// Runs of pixels that all lie in one position class, one pixel at a time: the
// class test is made once per run rather than per pixel.  The vector loops
// (raster/lane_runs.h) take the pixels before their first aligned step and
// after their last one this way.
#pragma once

#include <cstdint>

#include "common/position32.h"
#include "common/wrapping.h"
#include "raster/pixel_access.h"

namespace bevel {

// Every pixel of the run gets word q and the intensity where it holds q or
// more.  With q = 0 that is every pixel.
inline void writeUniformRunScalar(uint8_t* pixel, int32_t count, int32_t q, uint8_t intensity) {
    for (int32_t i = 0; i < count; ++i, pixel += 4) writeIfNotLarger(pixel, q, intensity);
}

// A run inside the band (0 <= p <= 1023 for every pixel).  The intensity is
// worked out only for pixels that are written.
template <class Shader>
void writeInsideRunScalar(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                          const Shader& shader) {
    for (int32_t i = 0; i < count; ++i, pixel += 4) {
        const int32_t p = positionOf(pos);
        if (takesPosition(readPositionWord(pixel), p)) writePixel(pixel, p, shader.inside(p));
        pos = wrapAdd64(pos, stepX);
    }
}

}  // namespace bevel
