// The command line of bevel-render.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "CLI/CLI.hpp"
#include "bevelhost/png_encoder.h"
#include "bevelhost/render.h"
#include "bevelhost/sizing.h"
#include "bevelhost/text.h"

namespace bevelrender {

// What the command line asks for, after checking.
struct Request {
    enum class Source { Text, ShapeFile, Demo };
    Source source = Source::Demo;
    std::string text;
    bevelhost::TextStyle textStyle;
    std::string shapeFile;  // JSON or SVG, "-" for standard input
    std::string demo;
    bool gallery = false;
    bool bandGallery = false;
    int galleryColumns = 5;
    bevelhost::Sizing sizing;
    double tolerance = 0.1;
    bevelhost::RenderSettings settings;
    std::string mapsDir;
    std::string output;
    Compression compression = Compression::Fast;
    std::string backgroundFile;  // a PNG to lay the picture over, read by run()
    std::string labelFont;       // the gallery's labels
};

// The picture's controls as CLI11 fills them (picture_options.cpp).
struct RawPictureOptions {
    int samples = 4, zoom = 1;
    double depth = 100.0, soften = 0.0, highlightOpacity = 100.0, shadowOpacity = 100.0;
    std::string highlightMode = "normal", shadowMode = "normal", background;
};

// Raw option values as CLI11 fills them.
struct RawOptions {
    std::string text, font, shapeFile, input, demo, style = "plane", canvas, face, highlight,
                                                    shadow, mapsDir, align = "left",
                                                    output = "bevel.png";
    std::string compression = "fast";
    std::string join = "miter", placement = "inner";
    double miterLimit = 4.0;
    double textSize = 160.0, azimuth = 45.0, tilt = 30.0, band = 12.0, tolerance = 0.1, scale = 1.0,
           margin = 8.0, lineHeight = 0.0;
    int columns = 5, width = 0, height = 0;
    bool gallery = false, bandGallery = false, sunken = false;
    RawPictureOptions picture;
    std::set<std::string> given;  // options that appeared, even with an empty value
};

void defineOptions(CLI::App& app, RawOptions& raw);
void definePictureOptions(CLI::App& app, RawPictureOptions& raw);

// A bad argument: reported with exit code 2.
struct UsageError {
    std::string message;
};

// Throws UsageError.
Request checkedRequest(const RawOptions& raw);

// What every numeric option goes through: its text read as an exact
// decimal or integer, and its value checked against a range (UsageError).
const CLI::Validator& decimalOption();
const CLI::Validator& integerOption();
double optionInRange(double v, double low, double high, const char* option);
void checkPictureOptions(const RawPictureOptions& raw, Request& request);

}  // namespace bevelrender
