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

// A background for a picture of `pixels` pixels.  It repeats in tiles, so it
// needs no more pixels than the picture's own; one a few times larger, or of
// a few megapixels, is read as given, a larger one refused from its header.
// Errors say "cannot read background picture 'PATH': ...".
bevelhost::Image readBackgroundPng(const std::string& path, uint64_t pixels);

}  // namespace bevelrender
