// An SVG file's filled and stroked shapes as one shape.
//
// Read: <path>, <polygon>, <polyline> (closed, as a fill closes it), <rect>
// with rounded corners, <circle> and <ellipse>, and <line> for its stroke,
// inside <g> and <a>, with `transform` on any of them, `fill-rule`, strokes
// (svg_stroke.h) unless SvgOptions leaves them out, and `fill="none"`,
// `display: none` and `visibility: hidden` leaving an element out (as
// attributes or in `style`).  The root's `viewBox`, `width`, `height` and
// `preserveAspectRatio` give the canvas.  Colours, gradients and opacity
// do not change a shape and are left alone; what would change it (strokes
// when left out, text, images, <use>, clipping, masks, filters,
// stylesheets) is named in `unread`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bevelhost/geometry.h"
#include "bevelhost/path.h"
#include "bevelhost/svg_options.h"
#include "input/svg_tree.h"

namespace bevelhost {

struct SvgDocument {
    // Every element's contours turned by orientForUnion, and its stroke's
    // polygons running positive, so that together they fill the union of
    // the elements under NonZero.
    Shape shape;
    // The canvas in pixels, when the root gives a size or a viewBox.
    std::optional<double> width, height;
    // What the file holds that this reader leaves out, such as
    // "<text> (2), stroke (5)"; empty when everything was read.
    std::string unread;
};

// The document's element tree, however it was parsed: the one reading of
// SVG for every build.  Curves are flattened within `tolerance` canvas
// pixels.  Throws Error for a root that is not <svg> or malformed geometry,
// naming the element.
SvgDocument interpretSvg(const SvgElement& root, double tolerance = kDefaultTolerance,
                         const SvgOptions& options = {});

// SVG text, parsed by svg_xml.h (so throwing for malformed XML too, and in
// builds without pugixml for any text) and then interpreted.
SvgDocument readSvgDocument(std::string_view xml, double tolerance = kDefaultTolerance,
                            const SvgOptions& options = {});

}  // namespace bevelhost
