// An SVG file's element tree (svg_tree.h) as JSON, the form in which the
// page hands over a file its browser parsed, and which shape files and
// batch lines take too:
//
//   [[0, "svg", {"viewBox": "0 0 80 60"}],
//    [1, "g", {"transform": "rotate(10)"}],
//    [2, "path", {"d": "M 10 10 H 70 V 50 Z"}]]
//
// One row per element in document order: its depth (the root 0, a child one
// more than its parent), its name as written, its attributes (optional) and,
// for a <style> element, the text of its sheet (optional).
// The rows stay four JSON levels deep however deep the elements nest, so the
// JSON reader's own depth bound holds, and the tree's bounds are checked row
// by row.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "input/svg_tree.h"

namespace bevelhost {

// Throws Error naming the row for rows that are not of this form, and the
// tree's errors for nesting or elements beyond its bounds.
SvgElement svgTreeFromJson(const nlohmann::json& rows);

}  // namespace bevelhost
