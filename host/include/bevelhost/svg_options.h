// How the SVG reader takes what a file paints besides its fills.
#pragma once

namespace bevelhost {

// Fill: strokes become outlines, united with the fills (the default).
// Ignore: only fills are read, and strokes are named among what is not.
enum class SvgStrokes { Fill, Ignore };

struct SvgOptions {
    SvgStrokes strokes = SvgStrokes::Fill;
};

}  // namespace bevelhost
