// The shape files of `bevel-render`: SVG (see svg_document.h) or this JSON
// format:
//
//   {
//     "canvas": [400, 300],          optional: keep the coordinates as given
//     "fill_rule": "nonzero",        or "evenodd"; optional, nonzero by default
//     "contours": [
//       [[10, 10], [200, 10], [100, 180]],    a closed polyline
//       "M 40 40 L 80 40 Q 90 60 80 80 Z"     SVG path data (M L H V C S Q T A Z)
//     ]
//   }
//
// or an SVG file's element tree, parsed elsewhere (the page's browser), as
// rows of [depth, name, {attributes}] (see input/svg_tree_json.h), read as
// the SVG file itself would be:
//
//   {
//     "name": "drawing.svg",         optional: the file, for messages
//     "svg": [[0, "svg", {"viewBox": "0 0 80 60"}], [1, "path", {"d": "M 10 10 H 70 V 50 Z"}]]
//   }
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bevelhost/geometry.h"
#include "bevelhost/svg_options.h"

namespace bevelhost {

// Far more than the point limit needs (about 20 bytes a point), and small
// enough that the parsed document stays within a few hundred megabytes.
inline constexpr std::uintmax_t kMaxShapeFileBytes = std::uintmax_t{64} << 20;

struct JsonBounds;

// How deep a shape file's JSON nests and how many values it holds at most
// (see bounded_json.h).
JsonBounds shapeFileBounds();

struct ShapeFile {
    Shape shape;
    std::optional<int> canvasWidth, canvasHeight;
    std::vector<std::string> warnings;  // what the file holds that is not read
};

// A JSON or an SVG file (svg_document.h), told apart by their first
// character; "-" reads standard input.  Throws Error with the file name and
// what is wrong.  `svg` says how an SVG file's strokes are taken.
ShapeFile loadShapeFile(const std::string& path, double tolerance, const SvgOptions& svg = {});

// A file's contents, JSON or SVG; `name` names it in messages and warnings.
ShapeFile shapeFromText(const std::string& text, double tolerance, const std::string& name,
                        const SvgOptions& svg = {});

// The JSON format already parsed; messages start with `source`, such as
// "shape file 'badge.json'".  Throws Error.
ShapeFile shapeFromDocument(const nlohmann::json& document, double tolerance,
                            const std::string& source, const SvgOptions& svg = {});

// The same format from its JSON text, refused as it is read when it nests
// deeper than the format or holds more values than the point limit needs.
ShapeFile shapeFromJsonText(std::string_view text, double tolerance, const std::string& source,
                            const SvgOptions& svg = {});

}  // namespace bevelhost
