// The bound target bitmap.
#pragma once

#include <cstdint>

#include "common/fixed16.h"

namespace bevel {

inline constexpr int32_t kMaxTargetWidth = 16384;
inline constexpr int32_t kMaxTargetHeight = 65536;
inline constexpr int32_t kBytesPerPixel = 4;

// Facets are clipped to columns 0 to width - 1 and rows 0 to height - 1.
struct TargetBinding {
    uint8_t* pixels;  // null while no target is bound
    int32_t width;
    int32_t height;
    int32_t stride;  // bytes per row; rows follow each other without gaps
    // The bottom in Fixed16 units: height x 65536 reaches 2^32.
    int64_t bottom16;
};

// The binding of a width x height bitmap at pixels (width at most
// kMaxTargetWidth, so the stride fits in 32 bits).
constexpr TargetBinding makeTargetBinding(uint8_t* pixels, int32_t width, int32_t height) {
    return TargetBinding{pixels, width, height, width * kBytesPerPixel,
                         int64_t{height} * kFixed16One};
}

}  // namespace bevel
