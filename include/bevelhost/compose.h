// Turning a bevel map into the finished picture.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "bevelhost/bevel_map.h"
#include "bevelhost/coverage.h"

namespace bevelhost {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// "#rrggbb" or "rrggbb"; throws Error otherwise.
Rgb parseColour(std::string_view text);

struct Colours {
    Rgb face{74, 123, 208};
    Rgb highlight{255, 255, 255};
    Rgb shadow{0, 0, 0};
};

// 8-bit RGBA, rows top to bottom, not premultiplied.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The shape in its face colour; band pixels blend toward the highlight when
// their intensity is above the face level and toward the shadow below it,
// so a band lit like the face looks like the face.  Alpha is the shape's
// coverage, transparent outside.
Image composePicture(const BevelMap& map, const Coverage& coverage, const Colours& colours,
                     uint8_t faceLevel);

// Copies `part` into `canvas` with its top-left corner at (x, y), clipped.
void paste(Image& canvas, const Image& part, int x, int y);

// Paints the covered part of a shape in one colour over the canvas.
void paintFlat(Image& canvas, const Coverage& coverage, Rgb colour);

}  // namespace bevelhost
