// An SVG file's filled and stroked shapes as one shape.
//
// Read: <path>, <polygon>, <polyline> (closed, as a fill closes it), <rect>
// with rounded corners, <circle>, <ellipse>, and strokes (svg_stroke.h, <line>
// too) unless SvgOptions leaves them out; inside <g>, <a>, <switch>,
// nested <svg> viewports (clipped unless their overflow shows) and what
// <use> draws (elements, <symbol> with its viewBox); `transform`, units
// (absolute, %, em, ex), `fill-rule`, paint that fills nothing (none,
// transparent, alpha 0, fill-opacity 0, a url() without a paint server or
// fallback), `display` and `visibility`, and clip-path to a <clipPath>,
// each from attributes, <style> sheets of simple selectors or `style`.
// Elements by their namespace's URI.  The root's `viewBox`, `width`,
// `height` and `preserveAspectRatio` give the canvas.  What would change
// the shape but is not read (text, images, masks, filters) is
// named in `unread`; values in error drop their element, or the rest of a
// path's data, each with a line in `warnings`.  docs/svg.md says more.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // One line for each value that was dropped, naming element and value
    // and what was drawn instead, a bounded number of them.
    std::vector<std::string> warnings;
};

// The document's element tree, however it was parsed: the one reading of
// SVG for every build.  Curves are flattened within `tolerance` canvas
// pixels.  Throws Error for a root that is not <svg>, a root viewBox that
// cannot be read, and input beyond the limits (elements, <use> copies,
// points, nesting, coordinates), naming the element.
SvgDocument interpretSvg(const SvgElement& root, double tolerance = kDefaultTolerance,
                         const SvgOptions& options = {});

// SVG text, parsed by svg_xml.h (so throwing for malformed XML too, and in
// builds without pugixml for any text) and then interpreted.
SvgDocument readSvgDocument(std::string_view xml, double tolerance = kDefaultTolerance,
                            const SvgOptions& options = {});

}  // namespace bevelhost
