// A picture as 8-bit RGBA pixels, and whole-picture edits.
#pragma once

#include <cstdint>
#include <vector>

namespace bevelhost {

// 8-bit RGBA, rows top to bottom, not premultiplied.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Every pixel as a factor x factor block, to look at single pixels.
Image enlarged(const Image& picture, int factor);
// Throws Error unless a width x height picture can be enlarged so.
void requireEnlargedSize(int width, int height, int factor);

// Copies `part` into `canvas` with its top-left corner at (x, y), clipped.
void paste(Image& canvas, const Image& part, int x, int y);

}  // namespace bevelhost
