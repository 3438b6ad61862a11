// Reading a PNG file as 8-bit RGBA.
#pragma once

#include <cstdint>
#include <string>

#include "bevelhost/image.h"
#include "bevelhost/work_limits.h"

namespace bevelrender {

inline constexpr uint64_t kAnyPictureSize =
    uint64_t{bevelhost::kMaxCanvasSide} * bevelhost::kMaxCanvasSide;

// Throws bevelhost::Error naming the file, also when the header declares
// more than `maxPixels` pixels (checked before anything is decoded).  A
// FIFO that no process writes to fails after a bounded wait.
bevelhost::Image readRgbaPng(const std::string& path, uint64_t maxPixels = kAnyPictureSize);

// The pixels a background may have under a picture of `pixels` pixels: it
// repeats in tiles, so it needs no more than the picture's own, but a
// photograph a few times larger, or of a few megapixels, is read as given.
uint64_t backgroundPixelLimit(uint64_t pixels);

}  // namespace bevelrender
