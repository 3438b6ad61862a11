// Text as a shape: glyph outlines from TrueType or OpenType fonts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bevelhost/geometry.h"
#include "bevelhost/path.h"

namespace bevelhost {

// Debian's fonts-dejavu-core.
inline constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Text sizes in pixels per em: below one pixel nothing is legible, and a
// glyph larger than the largest canvas cannot be drawn.
inline constexpr double kMinTextSize = 1.0;
inline constexpr double kMaxTextSize = 16384.0;

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    // A font file, or a fontconfig pattern: a family and style such as
    // "DejaVu Serif:bold".
    std::string font = kDefaultFont;
    double size = 160.0;      // pixels per em
    double lineHeight = 0.0;  // baseline to baseline as a multiple of size; 0: the font's own
    TextAlign align = TextAlign::Left;
};

struct SetText {
    Shape shape;
    // Things a person should know, each one line: characters that no
    // installed font has (drawn as nothing), a font family not found.
    std::vector<std::string> warnings;
};

// The outlines of UTF-8 `text`, one line per '\n', the first baseline at
// y = 0 and the lines aligned on x = 0 (left), their common centre or
// their common right end.  Throws Error when no font can be read, the text
// is not valid UTF-8 or the size is outside kMinTextSize to kMaxTextSize.
SetText setText(std::string_view text, const TextStyle& style,
                double tolerance = kDefaultTolerance);

// One line of text in the font, for labels; warnings are dropped.
Shape textShape(const std::string& font, std::string_view text, double pixelSize,
                double tolerance = kDefaultTolerance);

}  // namespace bevelhost
