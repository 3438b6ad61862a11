// Shaded pixels into the finished picture's rows.
#pragma once

#include <cstdint>

#include "bevelhost/coverage.h"
#include "bevelhost/image.h"
#include "picture/shaded_pixels.h"

namespace bevelhost {

// Row y of the finished picture into `rgba` (width pixels, left as it is
// where `alpha` is 0): a partly covered pixel without an own colour takes
// that of a neighbour with one, so that antialiased edges keep the band's
// shading.  `pixels` holds rows y - 1 to y + 1 where the picture, `height`
// rows high, has them.
void finishRow(const ShadedPixels& pixels, const uint8_t* alpha, Rgb face, int y, int height,
               uint8_t* rgba);

// The finished picture: alpha is the coverage (see finishRow).
Image finishPicture(const ShadedPixels& pixels, const Coverage& coverage, Rgb face);

}  // namespace bevelhost
