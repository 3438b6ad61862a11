/*
 * Turns the command line into a checked Request in two steps. defineOptions binds each option to a
 * field of RawOptions, and numeric texts are rewritten by kDecimal or kInteger while CLI11 parses.
 * After parsing, checkedRequest tests the raw values and copies them into the library's settings.
 * It stops at the first bad value with a UsageError that names the option or the choices, which
 * main reports as a usage failure.
 */
#include "options.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "bevelhost/band_names.h"
#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/styles.h"
#include "bevelhost/text.h"
#include "bevelhost/work_limits.h"

namespace bevelrender {

namespace {

// Builds "0 name, 1 name, ..." from the library's own table, for both the help text and the
// unknown-style message, so the two cannot drift apart.
std::string styleList() {
    std::string list;
    for (int s = 0; s < bevelhost::kStyleCount; ++s) {
        if (s) list += ", ";
        list += std::to_string(s) + " " + std::string(bevelhost::styleName(s));
    }
    return list;
}

// Rejects NaN and both infinities and returns the value unchanged, so the check can wrap an
// assignment or another test.
double finite(double v, const char* option) {
    if (!std::isfinite(v)) throw UsageError{std::string(option) + " must be a finite number"};
    return v;
}

// The library takes its light angles as floats: a value beyond their range
// would arrive as infinity.
float finiteFloat(double v, const char* option) {
    // Held as a double so the comparison happens before narrowing: 1e39 is finite as a double but
    // exceeds the float maximum of about 3.4e38 and is refused.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::abs(finite(v, option)) > kMax) {
        throw UsageError{std::string(option) + " " + bevelhost::shortNumber(v) +
                         " is beyond the float range (+-" + bevelhost::shortNumber(kMax) + ")"};
    }
    return static_cast<float>(v);
}

double inRange(double v, double low, double high, const char* option) {
    // Both ends are allowed. finite runs first, so NaN and infinity get their own message rather
    // than the range one.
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

// A CLI11 transform: it edits the text in place, and a non-empty return value is the error
// message. For 0.5 the option's conversion then sees a hexadecimal form such as 0x1p-1.
std::string exactDecimal(std::string& text) {
    const std::optional<double> v = bevelhost::parseNumber(text);
    if (!v) return notANumber(text);
    // The longest finite double in this form, such as -0x1.fffffffffffffp+1023, takes 24
    // characters and the terminator, so 40 is ample.
    char hex[40];
    std::snprintf(hex, sizeof hex, "%a", *v);
    text = hex;
    return "";
}

std::string exactInteger(std::string& text) {
    const std::optional<int> v = bevelhost::parseInteger(text);
    if (!v) return notANumber(text);
    // Printing the parsed value drops leading zeros, so CLI11 has no base prefix left to
    // interpret.
    text = std::to_string(*v);
    return "";
}

const CLI::Validator kDecimal(exactDecimal, "");
const CLI::Validator kInteger(exactInteger, "");

// Empty text means the option was not given and yields the library's default. The library's Error
// is rethrown as UsageError because main catches only that type around checkedRequest; this also
// adds the option's name to the message.
bevelhost::Rgb colour(const std::string& text, bevelhost::Rgb fallback, const char* option) {
    if (text.empty()) return fallback;
    try {
        return bevelhost::parseColour(text);
    } catch (const bevelhost::Error& e) {
        throw UsageError{std::string(option) + ": " + e.what()};
    }
}

// Splits at the first lower-case x: 640x480 gives 640 and 480. Without an x, the height stays
// empty and the text is refused. Empty text leaves both sizes unset, which sceneFor takes as a
// request to use the file's canvas or fit the shape.
void parseCanvas(const std::string& text, Request& r) {
    if (text.empty()) return;
    const size_t x = text.find('x');
    const std::string_view all(text);
    const std::optional<int> w = bevelhost::parseInteger(all.substr(0, x));
    const std::optional<int> h =
        x == std::string::npos ? std::nullopt : bevelhost::parseInteger(all.substr(x + 1));
    // An unparsed number fails here in the same way as one out of range, so one message covers
    // both.
    const auto side = [](std::optional<int> v) {
        return v && *v >= 1 && *v <= bevelhost::kMaxCanvasSide;
    };
    if (!side(w) || !side(h)) {
        throw UsageError{"--canvas must be WIDTHxHEIGHT, each 1 to " +
                         std::to_string(bevelhost::kMaxCanvasSide) + ", not '" +
                         bevelhost::shortText(text) + "'"};
    }
    r.canvasWidth = *w;
    r.canvasHeight = *h;
}

}  // namespace

// These accessors share the file-local validators and range check with option code in other source
// files, so that numbers are read by the same rules everywhere they are used.
const CLI::Validator& decimalOption() { return kDecimal; }
const CLI::Validator& integerOption() { return kInteger; }
double optionInRange(double v, double low, double high, const char* option) {
    return inRange(v, low, high, option);
}

// Only declares options; nothing is read until main calls parse. raw must outlive that call, since
// CLI11 keeps references to its fields. The values raw holds on entry are the defaults that
// capture_default_str prints in the help.
void defineOptions(CLI::App& app, RawOptions& raw) {
    app.description(
        "Renders the lit bevel of a shape into a PNG through the bevel library.\n"
        "Light: azimuth 0 comes from the left, 90 from the top, 180 from the right,\n"
        "270 from the bottom; tilt is the angle from straight above.");
    auto* text = app.add_option("--text", raw.text, "Render this text (UTF-8)");
    auto* shape = app.add_option("--shape", raw.shapeFile, "Render the shape in this JSON file");
    auto* demo =
        app.add_option("--demo", raw.demo, "Render a built-in shape: star, ring, rounded-rect");
    // Catches two sources given together during parsing; checkedRequest still has to catch the
    // case where none is given.
    text->excludes(shape, demo);
    shape->excludes(text, demo);
    demo->excludes(text, shape);
    // default_str changes the help text alone. The font itself is filled in by checkedRequest when
    // the field is empty.
    app.add_option("--font", raw.font, "Font file for --text and gallery labels")
        ->default_str(bevelhost::kDefaultFont);
    app.add_option("--size", raw.textSize, "Text size in pixels per em")
        ->capture_default_str()
        ->transform(kDecimal);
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
    app.add_option("--canvas", raw.canvas,
                   "Canvas size WIDTHxHEIGHT, the shape centred (default: fit the shape)");
    // The colours shown as defaults here are text for the help only. The ones used come from
    // bevelhost::Colours in checkedRequest, so a change there must be repeated here.
    app.add_option("--face", raw.face, "Face colour #rrggbb")->default_str("#4a7bd0");
    app.add_option("--highlight", raw.highlight, "Highlight colour #rrggbb")
        ->default_str("#ffffff");
    app.add_option("--shadow", raw.shadow, "Shadow colour #rrggbb")->default_str("#000000");
    definePictureOptions(app, raw.picture);
    app.add_option("--tolerance", raw.tolerance, "Curve flattening tolerance in pixels")
        ->capture_default_str()
        ->transform(kDecimal);
    app.add_option(
        "--maps", raw.mapsDir,
        "Also write position.png (16-bit) and intensity.png (8-bit) into this directory");
    app.add_option("-o,--output", raw.output, "Output PNG file")->capture_default_str();
    // CLI11 reports this flag by throwing CallForVersion, which main prints to standard output.
    app.set_version_flag("--version", std::string("bevel-render ") + BEVEL_RENDER_VERSION);
}

// Expects raw after a successful parse. Relations that parsing doesn't enforce, such as limits and
// names, are tested here, before any shape is loaded or rendered.
Request checkedRequest(const RawOptions& raw) {
    Request r;
    // Each non-empty field counts as 1, so the sum must be exactly 1. An option given an empty
    // value counts as absent: --text "" alone gives 0 and is refused.
    const int sources = !raw.text.empty() + !raw.shapeFile.empty() + !raw.demo.empty();
    if (sources != 1) throw UsageError{"give one of --text, --shape or --demo"};
    if (!raw.text.empty()) r.source = Request::Source::Text;
    if (!raw.shapeFile.empty()) r.source = Request::Source::ShapeFile;
    if (!raw.demo.empty()) r.source = Request::Source::Demo;
    r.text = raw.text;
    r.shapeFile = raw.shapeFile;
    r.demo = raw.demo;
    // sceneFor dereferences the demo lookup on the strength of this test.
    if (!raw.demo.empty() && raw.demo != "star" && raw.demo != "ring" &&
        raw.demo != "rounded-rect") {
        throw UsageError{"--demo must be star, ring or rounded-rect, not '" + raw.demo + "'"};
    }
    // Filled in whatever the source, because gallery labels need a font even for a demo or a shape
    // file.
    r.font = raw.font.empty() ? bevelhost::kDefaultFont : raw.font;
    r.textSize = inRange(raw.textSize, bevelhost::kMinTextSize, bevelhost::kMaxTextSize, "--size");

    const std::optional<int> style = bevelhost::parseStyle(raw.style);
    if (!style) throw UsageError{"unknown style '" + raw.style + "'; styles: " + styleList()};
    r.settings.style = *style;
    r.settings.light.azimuthDegrees = finiteFloat(raw.azimuth, "--azimuth");
    r.settings.light.tiltDegrees = finiteFloat(raw.tilt, "--tilt");
    r.settings.band.width = finite(raw.band, "--band");
    // Direction is carried by the sunken flag, not by a negative width. The upper limit is only a
    // general one; a band too wide for the particular shape shows up during rendering as
    // BandError.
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
    // A default-constructed set supplies whichever colours were not given, each independently of
    // the others.
    const bevelhost::Colours defaults;
    r.settings.colours.face = colour(raw.face, defaults.face, "--face");
    r.settings.colours.highlight = colour(raw.highlight, defaults.highlight, "--highlight");
    r.settings.colours.shadow = colour(raw.shadow, defaults.shadow, "--shadow");
    r.tolerance = finite(raw.tolerance, "--tolerance");
    if (r.tolerance <= 0.0) throw UsageError{"--tolerance must be above 0"};
    // One tolerance serves both the flattening of the source curves and the band's own geometry.
    r.settings.band.tolerance = r.tolerance;
    parseCanvas(raw.canvas, r);
    r.gallery = raw.gallery;
    r.bandGallery = raw.bandGallery;
    // The lower bound also protects renderGallery, which divides by the column count; more columns
    // than styles would only leave empty ones.
    if (raw.columns < 1 || raw.columns > bevelhost::kStyleCount) {
        throw UsageError{"--columns must be 1 to 15"};
    }
    r.galleryColumns = raw.columns;
    if (raw.output.empty()) throw UsageError{"--output must name a file"};
    r.output = raw.output;
    r.mapsDir = raw.mapsDir;
    // Maps are computed only if there is a directory to write them to. The gallery sizes its map
    // vectors by this flag, so it has to agree with mapsDir.
    r.settings.oneSampleMap = !raw.mapsDir.empty();
    checkPictureOptions(raw.picture, r);
    return r;
}

}  // namespace bevelrender
