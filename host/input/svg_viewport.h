// Viewports: the root <svg>'s canvas, and the nested <svg> or <symbol>
// that maps its viewBox into the rectangle its x, y, width and height give.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "input/svg_number.h"
#include "input/svg_transform.h"
#include "input/svg_tree.h"

namespace bevelhost {

struct SvgRootViewport {
    // The canvas in pixels, when the root gives a size or a viewBox.
    std::optional<double> width, height;
    SvgMatrix toCanvas;
    SvgLengthBasis basis;               // the viewBox's size, or the canvas's
    std::vector<std::string> warnings;  // sizes that could not be read
};

// Throws Error for a viewBox that is not four numbers with a positive size.
SvgRootViewport rootViewportOf(const SvgElement& root);

struct SvgNestedViewport {
    bool draws = false;                          // false for a width or height of 0
    double x = 0, y = 0, width = 0, height = 0;  // the viewport in the parent's user space
    SvgMatrix toParent;
    SvgLengthBasis basis;
};

// The viewport of `content` (a nested <svg> or <symbol>, whose viewBox and
// preserveAspectRatio apply), sized by `sizes` where it gives a width or
// height (the <use> that draws it) and by `content` otherwise, 100% by
// default.  Throws Error naming the attribute for a value it cannot read.
SvgNestedViewport nestedViewportOf(const SvgElement& sizes, const SvgElement& content,
                                   const SvgLengthBasis& outer);

}  // namespace bevelhost
