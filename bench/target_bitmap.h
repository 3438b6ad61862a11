// A 32-bit target bitmap owned by the benchmark, bound to the library.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bevel.h"

namespace bench {

struct TargetBitmap {
    int32_t width, height;
    std::vector<uint32_t> pixels;

    TargetBitmap(int32_t w, int32_t h) : width(w), height(h), pixels(size_t(w) * size_t(h)) {}

    uint32_t& pixel(int32_t x, int32_t y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
    void fill(uint32_t value) { std::fill(pixels.begin(), pixels.end(), value); }

    // Binds the bitmap as the library's target; false when set-up fails.
    bool bind(int32_t style, float azimuthDegrees, float tiltDegrees) {
        BevelBitmapInfoHeader header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 32;
        return BevelSetTarget(&header, pixels.data(), style, azimuthDegrees, tiltDegrees) == 0;
    }
};

}  // namespace bench
