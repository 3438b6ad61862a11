// The bound target bitmap and its clip rectangle.
#pragma once

#include <cstdint>

#include "common/fixed16.h"

namespace bevel {

inline constexpr int32_t kMaxTargetWidth = 16384;
inline constexpr int32_t kMaxTargetHeight = 65536;
inline constexpr int32_t kBytesPerPixel = 4;

struct TargetBinding {
    uint8_t* pixels;  // null while no target is bound
    int32_t width;
    int32_t height;
    int32_t stride;  // bytes per row; rows follow each other without gaps
    int32_t clipXMin, clipYMin;
    int32_t clipXMax, clipYMax;
    // Top and bottom of the clip in Fixed16 units.  height x 65536 reaches
    // 2^32, so these need 64 bits.
    int64_t clipYMin16, clipYMax16;
};

// The binding of a width x height bitmap at pixels.
constexpr TargetBinding makeTargetBinding(uint8_t* pixels, int32_t width, int32_t height) {
    TargetBinding t{};
    t.pixels = pixels;
    t.width = width;
    t.height = height;
    t.stride = (width % 65536) * kBytesPerPixel;
    t.clipXMin = 0;
    t.clipYMin = 0;
    t.clipXMax = width;
    t.clipYMax = height;
    t.clipYMin16 = int64_t{t.clipYMin} * kFixed16One;
    t.clipYMax16 = int64_t{height} * kFixed16One;
    return t;
}

}  // namespace bevel
