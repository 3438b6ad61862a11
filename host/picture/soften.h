// Softening the shading of a picture in the making.
#pragma once

#include "picture/shaded_pixels.h"

namespace bevelhost {

// Blurs the colours of the own pixels among themselves, over about
// `radius` pixels (three box passes); the coverage, and so the outline, is
// untouched.
void soften(ShadedPixels& pixels, double radius);

}  // namespace bevelhost
