// Shaded pixels into the finished picture's rows.
#pragma once

#include <cstdint>

#include "bevelhost/background.h"
#include "bevelhost/colours.h"
#include "bevelhost/coverage.h"
#include "bevelhost/image.h"
#include "picture/shaded_pixels.h"

namespace bevelhost {

// Row y of the finished picture into `rgba` (width pixels, left as it is
// where `alpha` is 0), still to be laid over `background`: a partly covered
// pixel without an own colour takes that of a neighbour with one, or else
// the face at its fill opacity, so that antialiased edges keep the band's
// shading.  The alpha is the coverage times the pixel's own alpha (a
// translucent face) times the face colour's alpha, the whole shape's
// opacity.  The band outside the outline
// shows only the highlight and the shadow, with their strength as alpha, as
// they lie over the background (see lightOn).  `pixels` holds rows y - 1
// to y + 1 where the picture, `height` rows high, has them.
void finishRow(const ShadedPixels& pixels, const uint8_t* alpha, const Colours& colours,
               const Background& background, int y, int height, uint8_t* rgba);

// The finished picture: alpha is the coverage (see finishRow), not yet laid
// over the background.
Image finishPicture(const ShadedPixels& pixels, const Coverage& coverage, const Colours& colours,
                    const Background& background = {});

}  // namespace bevelhost
