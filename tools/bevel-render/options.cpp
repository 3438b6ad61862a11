#include "options.h"

#include <cmath>
#include <cstdio>

#include "bevelhost/error.h"
#include "bevelhost/styles.h"
#include "bevelhost/text.h"

namespace bevelrender {

namespace {

std::string styleList() {
    std::string list;
    for (int s = 0; s < bevelhost::kStyleCount; ++s) {
        if (s) list += ", ";
        list += std::to_string(s) + " " + std::string(bevelhost::styleName(s));
    }
    return list;
}

double finite(double v, const char* option) {
    if (!std::isfinite(v)) throw UsageError{std::string(option) + " must be a finite number"};
    return v;
}

bevelhost::Rgb colour(const std::string& text, bevelhost::Rgb fallback, const char* option) {
    if (text.empty()) return fallback;
    try {
        return bevelhost::parseColour(text);
    } catch (const bevelhost::Error& e) {
        throw UsageError{std::string(option) + ": " + e.what()};
    }
}

void parseCanvas(const std::string& text, Request& r) {
    if (text.empty()) return;
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 16384 ||
        h > 16384) {
        throw UsageError{"--canvas must be WIDTHxHEIGHT, each 1 to 16384, not '" + text + "'"};
    }
    r.canvasWidth = w;
    r.canvasHeight = h;
}

}  // namespace

void defineOptions(CLI::App& app, RawOptions& raw) {
    app.description(
        "Renders the lit bevel of a shape into a PNG through the bevel library.\n"
        "Light: azimuth 0 comes from the left, 90 from the top, 180 from the right,\n"
        "270 from the bottom; tilt is the angle from straight above.");
    auto* text = app.add_option("--text", raw.text, "Render this text (UTF-8)");
    auto* shape = app.add_option("--shape", raw.shapeFile, "Render the shape in this JSON file");
    auto* demo =
        app.add_option("--demo", raw.demo, "Render a built-in shape: star, ring, rounded-rect");
    text->excludes(shape, demo);
    shape->excludes(text, demo);
    demo->excludes(text, shape);
    app.add_option("--font", raw.font, "Font file for --text and gallery labels")
        ->default_str(bevelhost::kDefaultFont);
    app.add_option("--size", raw.textSize, "Text size in pixels per em")->capture_default_str();
    app.add_flag("--gallery", raw.gallery, "Render every style of the shape into one grid");
    app.add_option("--columns", raw.columns, "Columns of the gallery grid")->capture_default_str();
    app.add_option("--style", raw.style, "Style number 0-14 or name: " + styleList())
        ->capture_default_str();
    app.add_option("--azimuth", raw.azimuth, "Light azimuth in degrees")->capture_default_str();
    app.add_option("--tilt", raw.tilt, "Light tilt from straight above, in degrees")
        ->capture_default_str();
    app.add_option("--band", raw.band, "Band width in pixels")->capture_default_str();
    app.add_flag("--sunken", raw.sunken, "Lean the band inward (the default is raised)");
    app.add_option("--canvas", raw.canvas,
                   "Canvas size WIDTHxHEIGHT, the shape centred (default: fit the shape)");
    app.add_option("--face", raw.face, "Face colour #rrggbb")->default_str("#4a7bd0");
    app.add_option("--highlight", raw.highlight, "Highlight colour #rrggbb")
        ->default_str("#ffffff");
    app.add_option("--shadow", raw.shadow, "Shadow colour #rrggbb")->default_str("#000000");
    app.add_option("--tolerance", raw.tolerance, "Curve flattening tolerance in pixels")
        ->capture_default_str();
    app.add_option(
        "--maps", raw.mapsDir,
        "Also write position.png (16-bit) and intensity.png (8-bit) into this directory");
    app.add_option("-o,--output", raw.output, "Output PNG file")->capture_default_str();
    app.set_version_flag("--version", std::string("bevel-render ") + BEVEL_RENDER_VERSION);
}

Request checkedRequest(const RawOptions& raw) {
    Request r;
    const int sources = !raw.text.empty() + !raw.shapeFile.empty() + !raw.demo.empty();
    if (sources != 1) throw UsageError{"give one of --text, --shape or --demo"};
    if (!raw.text.empty()) r.source = Request::Source::Text;
    if (!raw.shapeFile.empty()) r.source = Request::Source::ShapeFile;
    if (!raw.demo.empty()) r.source = Request::Source::Demo;
    r.text = raw.text;
    r.shapeFile = raw.shapeFile;
    r.demo = raw.demo;
    if (!raw.demo.empty() && raw.demo != "star" && raw.demo != "ring" &&
        raw.demo != "rounded-rect") {
        throw UsageError{"--demo must be star, ring or rounded-rect, not '" + raw.demo + "'"};
    }
    r.font = raw.font.empty() ? bevelhost::kDefaultFont : raw.font;
    r.textSize = finite(raw.textSize, "--size");
    if (r.textSize <= 0.0) throw UsageError{"--size must be above 0"};

    const std::optional<int> style = bevelhost::parseStyle(raw.style);
    if (!style) throw UsageError{"unknown style '" + raw.style + "'; styles: " + styleList()};
    r.settings.style = *style;
    r.settings.light.azimuthDegrees = static_cast<float>(finite(raw.azimuth, "--azimuth"));
    r.settings.light.tiltDegrees = static_cast<float>(finite(raw.tilt, "--tilt"));
    r.settings.band.width = finite(raw.band, "--band");
    if (r.settings.band.width <= 0.0) throw UsageError{"--band must be above 0"};
    r.settings.band.sunken = raw.sunken;
    const bevelhost::Colours defaults;
    r.settings.colours.face = colour(raw.face, defaults.face, "--face");
    r.settings.colours.highlight = colour(raw.highlight, defaults.highlight, "--highlight");
    r.settings.colours.shadow = colour(raw.shadow, defaults.shadow, "--shadow");
    r.tolerance = finite(raw.tolerance, "--tolerance");
    if (r.tolerance <= 0.0) throw UsageError{"--tolerance must be above 0"};
    parseCanvas(raw.canvas, r);
    r.gallery = raw.gallery;
    if (raw.columns < 1 || raw.columns > bevelhost::kStyleCount) {
        throw UsageError{"--columns must be 1 to 15"};
    }
    r.galleryColumns = raw.columns;
    if (raw.output.empty()) throw UsageError{"--output must name a file"};
    r.output = raw.output;
    r.mapsDir = raw.mapsDir;
    return r;
}

}  // namespace bevelrender
