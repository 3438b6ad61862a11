// The command line of bevel-render.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "CLI/CLI.hpp"
#include "bevelhost/png_encoder.h"
#include "bevelhost/render.h"
#include "bevelhost/sizing.h"
#include "bevelhost/svg_options.h"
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
    bool glossGallery = false;
    int galleryColumns = 0;
    bevelhost::Sizing sizing;
    double tolerance = 0.0;
    bevelhost::SvgOptions svg;
    bevelhost::RenderSettings settings;
    std::string mapsDir;
    std::string output;
    Compression compression = Compression::Fast;
    std::string backgroundFile;  // a PNG to lay the picture over, read by run()
    std::string labelFont;       // the gallery's labels
};

// Raw option values as CLI11 fills them: one text or flag per row of the
// host's setting table, keyed by the row's key.
struct RawOptions {
    std::string input;  // the shape file given as the argument
    std::map<std::string, std::string, std::less<>> text;
    std::map<std::string, bool, std::less<>> flags;
    std::set<std::string, std::less<>> given;  // options that appeared, even with an empty value
};

// Every command-line row of the setting table as a CLI11 option.
void defineOptions(CLI::App& app, RawOptions& raw);

// A bad argument: reported with exit code 2.
struct UsageError {
    std::string message;
};

// Throws UsageError.
Request checkedRequest(const RawOptions& raw);

// What is wrong with `path` as a picture's output ("--output: ..." with
// the subject "--output"); empty if nothing is.
std::string outputProblem(const std::string& path, const std::string& subject);

}  // namespace bevelrender
