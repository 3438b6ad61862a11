// The grid on which the fill rules resolve a shape.
#pragma once

namespace bevelhost {

// 1/1024 pixel, so that quarter-pixel corners stay exact and +-16383 pixels
// fit in 25 bits.
inline constexpr double kFillGridPerPixel = 1024.0;

}  // namespace bevelhost
