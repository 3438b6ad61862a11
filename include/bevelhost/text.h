// Text as a shape: glyph outlines from a TrueType or OpenType font.
#pragma once

#include <string>
#include <string_view>

#include "bevelhost/geometry.h"
#include "bevelhost/path.h"

namespace bevelhost {

// Debian's fonts-dejavu-core.
inline constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Text sizes in pixels per em: below one pixel nothing is legible, and a
// glyph larger than the largest canvas cannot be drawn.
inline constexpr double kMinTextSize = 1.0;
inline constexpr double kMaxTextSize = 16384.0;

// The outlines of UTF-8 `text` set on one line at `pixelSize` pixels per em,
// with the baseline at y = 0 and the pen starting at x = 0.  Throws Error
// when the font cannot be read, the text is not valid UTF-8 or the size is
// outside kMinTextSize to kMaxTextSize.
Shape textShape(const std::string& fontPath, std::string_view text, double pixelSize,
                double tolerance = kDefaultTolerance);

}  // namespace bevelhost
