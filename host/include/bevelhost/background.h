// What a picture is laid over, and painting over a picture.
#pragma once

#include <cstdint>

#include "bevelhost/coverage.h"
#include "bevelhost/css_colour.h"
#include "bevelhost/image.h"

namespace bevelhost {

// What the picture is laid over: nothing (it stays transparent outside the
// shape), one colour, or an image repeated from the top-left corner.
struct Background {
    enum class Kind { None, Colour, Picture };
    Kind kind = Kind::None;
    Rgb colour;
    Image picture;
};

// The background at picture pixel (x, y): its colour, or the pixel of its
// picture repeated from the top-left corner; transparent where there is none.
Rgb backgroundPixel(const Background& background, int x, int y);

void layOver(Image& picture, const Background& background);
// The same for `rows` rows of `width` pixels that are rows firstRow... of
// the picture.
void layOverRows(uint8_t* rgba, int width, int firstRow, int rows, const Background& background);

// Paints the covered part of a shape in one colour over the canvas.
void paintFlat(Image& canvas, const Coverage& coverage, Rgb colour);

}  // namespace bevelhost
