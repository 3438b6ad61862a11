// The intensity that the bevel library's light model gives a flat surface:
// the level of a shape's face, against which the band is shaded.
#pragma once

#include <cstdint>

#include "bevelhost/library_target.h"

namespace bevelhost {

// Entry `index` of the library's intensity curve, evaluated from the curve's
// own rule: floor((256 / pi) arccos(1 - index / 8191.5)), 0 below index 1 and
// 255 from index 16383.
uint8_t intensityCurveEntry(int index);

// A flat surface has normal (0, 0, 1), so its lighting index is
// 16384 cos(tilt) whatever the azimuth: 194 at tilt 30, 128 at tilt 60.
uint8_t faceLevel(Light light);

}  // namespace bevelhost
