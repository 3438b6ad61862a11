// Render settings as one JSON object, the form batches and bindings use.
//
// The keys are bevel-render's long option names and take the same values:
//
//   source, exactly one of:
//     "text"       string, UTF-8, lines split at "\n"; with "font" (a file or
//                  a fontconfig pattern such as "DejaVu Serif:bold"), "size"
//                  (pixels per em), "line-height" (a multiple of the size)
//                  and "align" ("left", "center" or "right")
//     "demo"       "star", "ring" or "rounded-rect"
//     "shape"      a shape file's name; SVG path data (a string starting with
//                  a moveto, "M 0 0 L ..."); SVG text (starting with "<"); a
//                  list of contours, each a list of
//                  [x, y] points or a path-data string; one contour as a list
//                  of points; or a shape document {"contours": ...} inline
//   "style"      number 0 to 14 or name ("arc", ...)
//   "band"       band width in pixels, above 0
//   "azimuth", "tilt"   light angles in degrees
//   "sunken"     true or false
//   "placement"  "inner", "outer", "emboss" or "pillow"
//   "join"       "miter", "round" or "bevel"
//   "miter-limit"  number, at least 1
//   "face", "highlight", "shadow"   CSS colours: "red", "#rrggbb", "rgb(...)"
//   "canvas"     "WIDTHxHEIGHT" or [width, height]: the shape centred on it
//   "width", "height"   whole pixels: the picture scaled to fit, keeping its aspect
//   "scale"      factor for the shape, above 0
//   "margin"     pixels around a shape fitted to its canvas
//   "tolerance"  curve flattening (and round joins) in pixels, above 0
//   "output"     where a batch writes the picture (not used for rendering)
//   "maps"       a directory for position.png and intensity.png (likewise)
//   "samples"    whole number 1 to 16, samples per pixel in each direction
//   "depth"      percent 0 to 1000; "soften" pixels 0 to 64
//   "highlight-opacity", "shadow-opacity"   percent 0 to 100
//   "highlight-mode", "shadow-mode"   "normal", "screen", "multiply", "overlay"
//   "background" a colour, or a PNG file's name ending in ".png", which the
//                caller reads (RenderJob::backgroundFile)
//   "zoom"       whole number 1 to 16
//   "compression"  "fast", "default" or "best": how a batch writes its PNGs
//                (RenderJob::compression; not used for rendering)
//
// Every key is optional but the source; the defaults are bevel-render's.  A
// null value counts as absent.  Unknown keys are errors, so that a misspelt
// setting is never silently ignored.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bevelhost/error.h"
#include "bevelhost/png_compression.h"
#include "bevelhost/render.h"
#include "bevelhost/sizing.h"
#include "bevelhost/text.h"

namespace bevelhost {

// A setting that is missing, unknown or has a value of the wrong kind: the
// caller's mistake (bevel-render's usage errors, Python's ValueError).
class SettingsError : public Error {
  public:
    using Error::Error;
};

// Everything needed for one picture, its shape already placed on its canvas.
struct RenderJob {
    Shape shape;
    int width = 0;
    int height = 0;
    RenderSettings settings;
    std::string output;
    std::string maps;
    std::string backgroundFile;  // a PNG to read into settings.background
    PngCompression compression = PngCompression::Fast;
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

// Throws SettingsError naming the key.
JobSettings readJobSettings(const nlohmann::json& settings);

// Loads the font or shape file and places the shape.  Warnings about the
// source (what an SVG file holds that is not read, characters no font has)
// go into `warnings` when it is given.  Throws SettingsError
// for inline shape data that is wrong, Error for anything else (a font or file
// that cannot be read, a shape out of range).
RenderJob prepareJob(const JobSettings& settings, std::vector<std::string>* warnings = nullptr);

// readJobSettings, then prepareJob.
RenderJob renderJobFromSettings(const nlohmann::json& settings);

// Settings as JSON text (a batch line, the page's request), bounded as it is
// parsed: one level deeper than a shape file, since the settings hold the
// shape, and a few more values, the settings themselves.  Throws Error
// ("settings: ...") beyond the bounds, nlohmann::json::exception for text
// that is not JSON.
nlohmann::json parseSettingsText(std::string_view text);

// The keys, in the order of the table above.
std::vector<std::string_view> settingNames();

}  // namespace bevelhost
