// One render's settings once checked, before anything is read from disk:
// what the setting table stores its values into.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "bevelhost/error.h"
#include "bevelhost/png_compression.h"
#include "bevelhost/render.h"
#include "bevelhost/sizing.h"
#include "bevelhost/svg_options.h"
#include "bevelhost/text.h"

namespace bevelhost {

// A setting that is missing, unknown or has a value of the wrong kind: the
// caller's mistake (bevel-render's usage errors, Python's ValueError).
class SettingsError : public Error {
  public:
    using Error::Error;
};

// The checked settings before anything is read from disk.
struct JobSettings {
    enum class Source { Text, Demo, Shape };
    Source source = Source::Demo;
    std::string text;
    std::string font;
    double size = 160.0;
    double lineHeight = 0.0;  // 0: the font's own
    TextAlign align = TextAlign::Left;
    std::string demo;
    nlohmann::json shape;  // as given: file name, path data, contours or document
    double tolerance = 0.1;
    SvgOptions svg;  // how an SVG shape's strokes are taken
    std::optional<CanvasSize> canvas;
    Sizing sizing;  // all but the canvas, which is the field above
    RenderSettings render;
    std::string output;
    std::string maps;
    std::string backgroundFile;
    PngCompression compression = PngCompression::Fast;
};

// A name that ends in ".png" (in any case): a picture file, not a colour.
bool namesPng(std::string_view text);

}  // namespace bevelhost
