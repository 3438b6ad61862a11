#include "options.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "bevelhost/band_names.h"
#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/output_file.h"
#include "bevelhost/png_writer.h"
#include "bevelhost/styles.h"
#include "bevelhost/text.h"
#include "bevelhost/work_limits.h"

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

// The library takes its light angles as floats: a value beyond their range
// would arrive as infinity.
float finiteFloat(double v, const char* option) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::abs(finite(v, option)) > kMax) {
        throw UsageError{std::string(option) + " " + bevelhost::shortNumber(v) +
                         " is beyond the float range (+-" + bevelhost::shortNumber(kMax) + ")"};
    }
    return static_cast<float>(v);
}

double inRange(double v, double low, double high, const char* option) {
    if (!(finite(v, option) >= low && v <= high)) {
        throw UsageError{std::string(option) + " must be " + bevelhost::shortNumber(low) + " to " +
                         bevelhost::shortNumber(high) + ", not " + bevelhost::shortNumber(v)};
    }
    return v;
}

// CLI11 reads numbers itself, integers with C's base prefixes ("010" is
// octal) and floating point through long double.  Each numeric option's
// text is read here first, as a plain decimal in range, and handed on as
// the exact value: an integer in decimal, a double in hexadecimal, which
// strtold reads without rounding.
std::string notANumber(const std::string& text) {
    return "'" + bevelhost::shortText(text) + "' is not a finite number";
}

std::string exactDecimal(std::string& text) {
    const std::optional<double> v = bevelhost::parseNumber(text);
    if (!v) return notANumber(text);
    char hex[40];
    std::snprintf(hex, sizeof hex, "%a", *v);
    text = hex;
    return "";
}

std::string exactInteger(std::string& text) {
    const std::optional<int> v = bevelhost::parseInteger(text);
    if (!v) return notANumber(text);
    text = std::to_string(*v);
    return "";
}

const CLI::Validator kDecimal(exactDecimal, "");
const CLI::Validator kInteger(exactInteger, "");

// An option given with an empty value is an error, not the default.
bevelhost::Rgb colour(const RawOptions& raw, const std::string& text, bevelhost::Rgb fallback,
                      const char* option) {
    if (!raw.given.count(option)) return fallback;
    try {
        return bevelhost::parseColour(text);
    } catch (const bevelhost::Error& e) {
        throw UsageError{std::string(option) + ": " + e.what()};
    }
}

void parseCanvas(const std::string& text, Request& r) {
    if (text.empty()) return;
    const size_t x = text.find_first_of("xX");
    const std::string_view all(text);
    const std::optional<int> w = bevelhost::parseInteger(all.substr(0, x));
    const std::optional<int> h =
        x == std::string::npos ? std::nullopt : bevelhost::parseInteger(all.substr(x + 1));
    const auto side = [](std::optional<int> v) {
        return v && *v >= 1 && *v <= bevelhost::kMaxCanvasSide;
    };
    if (!side(w) || !side(h)) {
        throw UsageError{"--canvas must be WIDTHxHEIGHT, each 1 to " +
                         std::to_string(bevelhost::kMaxCanvasSide) + ", not '" +
                         bevelhost::shortText(text) + "'"};
    }
    r.sizing.canvas = bevelhost::CanvasSize{*w, *h};
}

// Records that an option appeared, so that an empty value is an error
// rather than the default.
std::function<void(const std::string&)> noteGiven(RawOptions& raw, const char* name) {
    return [&raw, name](const std::string&) { raw.given.insert(name); };
}

// "\n" in --text starts a new line and "\\" is one backslash.
std::string unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool escape =
            text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\');
        if (escape) {
            out += text[++i] == 'n' ? '\n' : '\\';
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<bevelhost::TextAlign> parseAlign(const std::string& text) {
    if (text == "left") return bevelhost::TextAlign::Left;
    if (text == "center" || text == "centre") return bevelhost::TextAlign::Center;
    if (text == "right") return bevelhost::TextAlign::Right;
    return std::nullopt;
}

void checkSource(const RawOptions& raw, Request& r) {
    const bool text = raw.given.count("--text") != 0;
    const int sources = text + !raw.shapeFile.empty() + !raw.input.empty() + !raw.demo.empty();
    if (sources != 1) throw UsageError{"give an input file, --text, --shape or --demo"};
    if (text) {
        if (raw.text.empty()) throw UsageError{"--text is empty: give the text to render"};
        r.source = Request::Source::Text;
        r.text = unescaped(raw.text);
    }
    if (!raw.shapeFile.empty() || !raw.input.empty()) {
        r.source = Request::Source::ShapeFile;
        r.shapeFile = raw.shapeFile.empty() ? raw.input : raw.shapeFile;
    }
    if (!raw.demo.empty()) {
        r.source = Request::Source::Demo;
        r.demo = raw.demo;
        if (raw.demo != "star" && raw.demo != "ring" && raw.demo != "rounded-rect") {
            throw UsageError{"--demo must be star, ring or rounded-rect, not '" +
                             bevelhost::shortText(raw.demo) + "'"};
        }
    }
}

void checkText(const RawOptions& raw, Request& r) {
    r.labelFont = raw.font.empty() ? bevelhost::kDefaultFont : raw.font;
    r.textStyle.font = r.labelFont;
    r.textStyle.size =
        inRange(raw.textSize, bevelhost::kMinTextSize, bevelhost::kMaxTextSize, "--size");
    if (raw.given.count("--line-height")) {
        r.textStyle.lineHeight = inRange(raw.lineHeight, 0.01, 100.0, "--line-height");
    }
    const std::optional<bevelhost::TextAlign> align = parseAlign(raw.align);
    if (!align) {
        throw UsageError{"--align must be left, center or right, not '" +
                         bevelhost::shortText(raw.align) + "'"};
    }
    r.textStyle.align = *align;
}

void checkSize(const RawOptions& raw, Request& r) {
    parseCanvas(raw.canvas, r);
    const int maxSide = bevelhost::kMaxCanvasSide;
    const auto side = [&](int v, const char* option) {
        if (v < 1 || v > maxSide) {
            throw UsageError{std::string(option) + " must be 1 to " + std::to_string(maxSide)};
        }
        return v;
    };
    if (raw.given.count("--width")) r.sizing.fitWidth = side(raw.width, "--width");
    if (raw.given.count("--height")) r.sizing.fitHeight = side(raw.height, "--height");
    if (raw.given.count("--scale")) {
        r.sizing.scale = finite(raw.scale, "--scale");
        if (r.sizing.scale <= 0.0) throw UsageError{"--scale must be above 0"};
    }
    r.sizing.margin = inRange(raw.margin, 0.0, maxSide, "--margin");
}

void checkOutput(const RawOptions& raw, Request& r) {
    if (const std::string problem = outputPathProblem(raw.output); !problem.empty()) {
        throw UsageError{"--output: " + problem};
    }
    if (!isPngName(raw.output)) {
        throw UsageError{"--output '" + bevelhost::shortText(raw.output) +
                         "': bevel-render writes PNG only; name the file *.png, or - for "
                         "standard output"};
    }
    r.output = raw.output;
    r.mapsDir = raw.mapsDir;
}

}  // namespace

const CLI::Validator& decimalOption() { return kDecimal; }
const CLI::Validator& integerOption() { return kInteger; }
double optionInRange(double v, double low, double high, const char* option) {
    return inRange(v, low, high, option);
}

void defineOptions(CLI::App& app, RawOptions& raw) {
    app.description(
        "Renders the lit bevel of a shape into a PNG through the bevel library.\n"
        "Light: azimuth 0 comes from the left, 90 from the top, 180 from the right,\n"
        "270 from the bottom; tilt is the angle from straight above.");
    auto* input =
        app.add_option("input", raw.input, "An SVG or JSON shape file, or - for standard input");
    auto* text = app.add_option("--text", raw.text, "Render this text (UTF-8, \\n for a new line)")
                     ->each(noteGiven(raw, "--text"));
    auto* shape =
        app.add_option("--shape", raw.shapeFile,
                       "Render the shape in this SVG or JSON file (- for standard input)");
    auto* demo =
        app.add_option("--demo", raw.demo, "Render a built-in shape: star, ring, rounded-rect");
    const std::vector<CLI::Option*> sources{input, text, shape, demo};
    for (CLI::Option* a : sources) {
        for (CLI::Option* b : sources) {
            if (a != b) a->excludes(b);
        }
    }
    app.add_option("--font", raw.font,
                   "Font for --text and gallery labels: a family and style such as "
                   "\"DejaVu Serif:bold\", or a font file")
        ->default_str(bevelhost::kDefaultFont);
    app.add_option("--size", raw.textSize, "Text size in pixels per em")
        ->capture_default_str()
        ->transform(kDecimal);
    app.add_option("--line-height", raw.lineHeight,
                   "Baseline to baseline as a multiple of --size (default: the font's)")
        ->each(noteGiven(raw, "--line-height"))
        ->transform(kDecimal);
    app.add_option("--align", raw.align, "Alignment of the text's lines: left, center or right")
        ->capture_default_str();
    auto* gallery =
        app.add_flag("--gallery", raw.gallery, "Render every style of the shape into one grid");
    app.add_flag("--band-gallery", raw.bandGallery,
                 "Render the shape with every placement and join into one grid")
        ->excludes(gallery);
    app.add_option("--columns", raw.columns, "Columns of the gallery grid")
        ->capture_default_str()
        ->transform(kInteger);
    app.add_option("--style", raw.style, "Style number 0-14 or name: " + styleList())
        ->capture_default_str();
    app.add_option("--azimuth", raw.azimuth, "Light azimuth in degrees")
        ->capture_default_str()
        ->transform(kDecimal);
    app.add_option("--tilt", raw.tilt, "Light tilt from straight above, in degrees")
        ->capture_default_str()
        ->transform(kDecimal);
    app.add_option("--band", raw.band, "Band width in pixels")
        ->capture_default_str()
        ->transform(kDecimal);
    app.add_flag("--sunken", raw.sunken, "Lean the band inward (the default is raised)");
    app.add_option("--placement", raw.placement,
                   "Band inside the outline (inner), outside it (outer), half and half (emboss), "
                   "or inside raised and outside sunken (pillow)")
        ->capture_default_str();
    app.add_option("--join", raw.join, "Concave corners of the band: miter, round or bevel")
        ->capture_default_str();
    app.add_option("--miter-limit", raw.miterLimit,
                   "Longest miter in band widths, at least 1; longer ones are bevelled")
        ->capture_default_str()
        ->transform(kDecimal);
    auto* canvas = app.add_option(
        "--canvas", raw.canvas,
        "Canvas size WIDTHxHEIGHT, the shape centred (default: the file's canvas, or fit the "
        "shape)");
    auto* width =
        app.add_option("--width", raw.width, "Scale the picture to this width, keeping its aspect")
            ->each(noteGiven(raw, "--width"))
            ->transform(kInteger);
    auto* height = app.add_option("--height", raw.height,
                                  "Scale the picture to this height, keeping its aspect (with "
                                  "--width: to fit inside both)")
                       ->each(noteGiven(raw, "--height"))
                       ->transform(kInteger);
    auto* scale = app.add_option("--scale", raw.scale, "Scale the shape by this factor")
                      ->each(noteGiven(raw, "--scale"))
                      ->transform(kDecimal);
    scale->excludes(width, height);
    canvas->excludes(width, height);
    app.add_option("--margin", raw.margin,
                   "Room in pixels around the shape where the canvas is fitted to it")
        ->capture_default_str()
        ->transform(kDecimal);
    app.add_option("--face", raw.face,
                   "Face colour, a CSS colour (red, #rgb, #rrggbb, rgb(...)); its alpha is the "
                   "shape's opacity")
        ->each(noteGiven(raw, "--face"))
        ->default_str("#4a7bd0");
    app.add_option("--highlight", raw.highlight,
                   "Highlight colour, a CSS colour; its alpha is the highlight's strength")
        ->each(noteGiven(raw, "--highlight"))
        ->default_str("#ffffff");
    app.add_option("--shadow", raw.shadow,
                   "Shadow colour, a CSS colour; its alpha is the shadow's strength")
        ->each(noteGiven(raw, "--shadow"))
        ->default_str("#000000");
    definePictureOptions(app, raw.picture);
    app.add_option("--tolerance", raw.tolerance, "Curve flattening tolerance in pixels")
        ->capture_default_str()
        ->transform(kDecimal);
    app.add_option(
        "--maps", raw.mapsDir,
        "Also write position.png (16-bit) and intensity.png (8-bit) into this directory");
    app.add_option("-o,--output", raw.output, "Output PNG file, - for standard output")
        ->capture_default_str();
    app.add_option("--compression", raw.compression,
                   "PNG compression: fast, default (libpng's) or best (smallest)")
        ->capture_default_str();
    app.set_version_flag("--version", std::string("bevel-render ") + BEVEL_RENDER_VERSION);
}

Request checkedRequest(const RawOptions& raw) {
    Request r;
    checkSource(raw, r);
    checkText(raw, r);

    const std::optional<int> style = bevelhost::parseStyle(raw.style);
    if (!style) throw UsageError{"unknown style '" + raw.style + "'; styles: " + styleList()};
    r.settings.style = *style;
    r.settings.light.azimuthDegrees = finiteFloat(raw.azimuth, "--azimuth");
    r.settings.light.tiltDegrees = finiteFloat(raw.tilt, "--tilt");
    r.settings.band.width = finite(raw.band, "--band");
    if (r.settings.band.width <= 0.0) throw UsageError{"--band must be above 0"};
    if (r.settings.band.width > bevelhost::kMaxCanvasSide) {
        throw UsageError{"--band must be at most " + std::to_string(bevelhost::kMaxCanvasSide) +
                         ", the largest canvas side"};
    }
    r.settings.band.sunken = raw.sunken;
    const auto placement = bevelhost::parsePlacement(raw.placement);
    if (!placement) {
        throw UsageError{"--placement must be inner, outer, emboss or pillow, not '" +
                         raw.placement + "'"};
    }
    r.settings.band.placement = *placement;
    const auto join = bevelhost::parseJoin(raw.join);
    if (!join) throw UsageError{"--join must be miter, round or bevel, not '" + raw.join + "'"};
    r.settings.band.join = *join;
    r.settings.band.miterLimit = finite(raw.miterLimit, "--miter-limit");
    if (r.settings.band.miterLimit < 1.0) throw UsageError{"--miter-limit must be at least 1"};
    const bevelhost::Colours defaults;
    r.settings.colours.face = colour(raw, raw.face, defaults.face, "--face");
    r.settings.colours.highlight = colour(raw, raw.highlight, defaults.highlight, "--highlight");
    r.settings.colours.shadow = colour(raw, raw.shadow, defaults.shadow, "--shadow");
    r.tolerance = finite(raw.tolerance, "--tolerance");
    if (r.tolerance <= 0.0) throw UsageError{"--tolerance must be above 0"};
    r.settings.band.tolerance = r.tolerance;
    checkSize(raw, r);
    r.gallery = raw.gallery;
    r.bandGallery = raw.bandGallery;
    if (raw.columns < 1 || raw.columns > bevelhost::kStyleCount) {
        throw UsageError{"--columns must be 1 to 15"};
    }
    r.galleryColumns = raw.columns;
    checkOutput(raw, r);
    const std::optional<Compression> compression = bevelhost::parsePngCompression(raw.compression);
    if (!compression) {
        throw UsageError{"--compression must be fast, default or best, not '" + raw.compression +
                         "'"};
    }
    r.compression = *compression;
    r.settings.oneSampleMap = !raw.mapsDir.empty();
    checkPictureOptions(raw.picture, r);
    return r;
}

}  // namespace bevelrender
