/*
 * Holds one table, kTable, that describes each setting: its kind, the sources that may give it,
 * its default, its range or choices, and the function that stores it. A raw value comes in as a
 * SettingInput and goes through checkSetting, which picks a checker by the row's kind and either
 * throws SettingsError or returns a CheckedValue. The row's apply function may run only after
 * that, because several appliers open optionals without testing them. The same rows supply the
 * wording of the messages and, through settingTableJson, a description of the settings for one
 * source. Nothing here keeps changing state: appliers write only to the JobSettings passed in.
 */
#include "bevelhost/setting_table.h"

#include <array>
#include <cmath>
#include <limits>

#include "bevelhost/css_colour.h"
#include "bevelhost/gloss_contour.h"
#include "bevelhost/job_settings.h"
#include "bevelhost/numbers.h"
#include "bevelhost/parallel.h"
#include "bevelhost/png_compression.h"
#include "bevelhost/styles.h"
#include "bevelhost/text.h"
#include "bevelhost/work_limits.h"
#include "draw/sampled_map.h"
#include "geometry/band_names.h"

namespace bevelhost {

namespace {

using nlohmann::json;

// As a row's high this means "no upper limit", since d <= infinity holds for any number but NaN.
// rangeText and settingTableJson compare against it to leave the limit out.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
constexpr double kMinLineHeight = 0.01;
constexpr double kMaxLineHeight = 100.0;
constexpr double kMaxOpacityPercent = 100.0;
constexpr double kMaxCanvas = kMaxCanvasSide;

// Sources are bits. A row's mask is tested with & against the source that asks, so a row may serve
// several sources at once.
constexpr unsigned kEveryJson = kBatch | kPython | kPage;
constexpr unsigned kEverywhere = kCommandLine | kEveryJson;
// What the page has no use for: it sets text itself and writes no files.
constexpr unsigned kNotThePage = kCommandLine | kBatch | kPython;

constexpr std::array<std::string_view, 3> kAligns{"left", "center", "right"};
// Aliases are accepted by choice() but left out of choiceText and settingTableJson, so messages
// and the page offer only the main spelling.
constexpr std::array<std::string_view, 1> kAlignAliases{"centre"};
// prepareJob dereferences what demoShape returns for the chosen name without testing it, so each
// name here must be one that demoShape knows.
constexpr std::array<std::string_view, 3> kDemos{"star", "ring", "rounded-rect"};
// Each name must be one that parsePlacement knows: the row's applier calls value() on its result,
// which throws std::bad_optional_access when there is none. The same bond holds between kJoins and
// parseJoin, and between kCompressions and parsePngCompression.
constexpr std::array<std::string_view, 4> kPlacements{"inner", "outer", "emboss", "pillow"};
constexpr std::array<std::string_view, 3> kJoins{"miter", "round", "bevel"};
constexpr std::array<std::string_view, 4> kModes{"normal", "screen", "multiply", "overlay"};
constexpr std::array<std::string_view, 3> kCompressions{"fast", "default", "best"};
// The applier tests for "ignore" alone and takes everything else as fill, so a third name added
// here would act as "fill" until the applier tells it apart.
constexpr std::array<std::string_view, 2> kStrokes{"fill", "ignore"};

// The reason continues a sentence that the subject begins, as in: setting "sunken" must be true or
// false. Being [[noreturn]] lets checkers use an optional right after the test that calls this, or
// end without a return.
[[noreturn]] void refuse(const SettingInput& in, const std::string& why) {
    throw SettingsError(in.subject + " " + why);
}

// The value as a message quotes it: numbers short, text in quotes.  The
// command line's text that reads as a number is that number, so that
// "--style 15" and "style": 15 are refused alike.
std::string shown(const SettingInput& in) {
    // With commandLineText set the value has to be a JSON string, because get<std::string>()
    // throws the json library's own type error on anything else.
    const json& v = in.value;
    if (in.commandLineText) {
        const std::optional<double> d = parseNumber(v.get<std::string>());
        if (d) return shortNumber(*d);
    }
    if (v.is_string()) return "'" + shortText(v.get<std::string>()) + "'";
    if (v.is_number()) return shortNumber(v.get<double>());
    // Booleans, null, arrays and objects have no shorter form here and are quoted as their JSON
    // text.
    return shortText(v.dump());
}

// The wanted text has to fit between "must be" and ", not", so it is a noun phrase such as "a
// finite number" and carries no full stop.
[[noreturn]] void refuseValue(const SettingInput& in, const std::string& wanted) {
    refuse(in, "must be " + wanted + ", not " + shown(in));
}

// There is no conversion: a JSON number given for a text setting is refused, not turned into its
// digits. Text from the command line is a JSON string too and passes the same test.
std::string textOf(const SettingInput& in, const std::string& wanted) {
    if (!in.value.is_string()) refuseValue(in, wanted);
    return in.value.get<std::string>();
}

// A number from the command line's text or from a JSON number; never from
// JSON text, so that a quoted number in a batch line is a mistake found.
std::optional<double> numberOf(const SettingInput& in) {
    if (in.commandLineText) return parseNumber(in.value.get<std::string>());
    if (!in.value.is_number()) return std::nullopt;
    const double d = in.value.get<double>();
    // A json value built in code can hold infinity or NaN, though JSON text cannot. Both count as
    // no number here, so they never reach the range checks.
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
}

// A value of the wrong type and one that is not finite come back from numberOf alike, as an empty
// optional, and so get the same message.
double finiteNumber(const SettingInput& in) {
    const std::optional<double> d = numberOf(in);
    if (!d) refuseValue(in, "a finite number");
    return *d;
}

// aboveLow shuts out the low end itself: "band" and "margin" both have low 0, but "band" refuses 0
// while "margin" takes it. The high end always belongs to the range. NaN fails the comparisons and
// is out of range.
bool inRange(double d, const SettingRow& row) {
    return (row.aboveLow ? d > row.low : d >= row.low) && d <= row.high;
}

// Takes the number already read instead of reading it from the input again, so that wholeNumber
// can make its own test in between. The row supplies both the limits and, through rangeText, their
// wording, so the message cannot drift from the test.
double numberInRange(const SettingRow& row, const SettingInput& in, double d) {
    if (!inRange(d, row)) refuse(in, "must be " + rangeText(row) + ", not " + shortNumber(d));
    return d;
}

double wholeNumber(const SettingRow& row, const SettingInput& in) {
    const double d = finiteNumber(in);
    // This test comes before the range, so 0.5 for "samples", whose low is 1, is refused as not
    // whole rather than as too small. Only the value counts, not its spelling: 4.0 is as good as
    // 4. The result stays a double, and it is the row's range that keeps the appliers' later cast
    // to int within bounds.
    if (d != std::floor(d)) refuse(in, "must be a whole number, not " + shortNumber(d));
    return numberInRange(row, in, d);
}

// The library takes its light angles as floats: a value beyond their range
// would arrive as infinity.
double angle(const SettingInput& in) {
    // The angle is not wrapped or held to one turn: 420 or -300 is passed on as given.
    const double d = finiteNumber(in);
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::abs(d) > kMax) {
        refuse(in, shortNumber(d) + " is beyond the float range (+-" + shortNumber(kMax) + ")");
    }
    return d;
}

// The comparison is exact, case included. An alias is returned as it was typed, not replaced by
// its main spelling, so the row's applier has to understand it: "centre" reaches align() as
// "centre".
std::string choice(const SettingRow& row, const SettingInput& in) {
    const std::string wanted = choiceText(row);
    const std::string text = textOf(in, wanted);
    for (const auto& list : {row.choices, row.aliases}) {
        for (std::string_view c : list) {
            if (c == text) return text;
        }
    }
    // No return is needed after this, as refuseValue never comes back.
    refuseValue(in, wanted);
}

// The colour parser knows nothing of settings, so its error is thrown again as a SettingsError
// with the subject in front. The last argument is added to the end of the parser's message, for
// callers that accept something besides a colour.
Rgb colour(const SettingInput& in, const std::string& text, std::string_view otherwise = {}) {
    try {
        return parseColour(text);
    } catch (const Error& e) {
        throw SettingsError(in.subject + ": " + e.what() + std::string(otherwise));
    }
}

// Builds the number and name pairs for the refusal of an unknown style, in the order of the style
// numbers: "0 first, 1 second" and so on.
std::string styleList() {
    std::string list;
    for (int s = 0; s < kStyleCount; ++s) {
        list += (s ? ", " : "") + std::to_string(s) + " " + std::string(styleName(s));
    }
    return list;
}

// Text from the command line and JSON strings both go to parseStyle, while a JSON number is judged
// here. In either case an empty n means refusal, and that message lists the styles so the user
// need not look them up.
int style(const SettingInput& in) {
    std::optional<int> n;
    if (in.value.is_string()) {
        n = parseStyle(in.value.get<std::string>());
    } else if (in.value.is_number()) {
        const double d = in.value.get<double>();
        // The range is tested before the conversion to int, so only values that fit are converted.
        // Numbers run from 0 to kStyleCount - 1; -1, 2.5 and NaN leave n empty.
        if (d >= 0 && d < kStyleCount && d == std::floor(d)) n = integerFrom<int>(d);
    }
    if (!n) {
        refuse(in, "must be a style number or name, not " + shown(in) + "; styles: " + styleList());
    }
    return *n;
}

std::optional<int> canvasSide(std::string_view digits) {
    const std::optional<int> n = parseInteger(digits);
    // The whole chain of && is the condition of the ?:, so a side that was parsed but lies outside
    // 1 to kMaxCanvasSide comes back empty, just like text that was no integer.
    return n && *n >= 1 && *n <= kMaxCanvasSide ? n : std::nullopt;
}

std::optional<int> canvasSide(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // Written as a negated range so that NaN, for which each comparison is false, is refused too.
    // 640.0 is taken as 640; 640.5 is not.
    if (!(d >= 1.0 && d <= kMaxCanvasSide) || d != std::floor(d)) return std::nullopt;
    return integerFrom<int>(d);
}

// Takes text such as "640x480" or an array of two numbers such as [640, 480]. Any other form
// leaves w and h empty, so a wrong type, a missing x and a side out of range all end in the one
// refusal below.
CanvasSize canvas(const SettingInput& in) {
    std::optional<int> w, h;
    if (in.value.is_string()) {
        const std::string s = in.value.get<std::string>();
        const size_t x = s.find_first_of("xX");
        if (x != std::string::npos) {
            // For "640x480" the x is at index 3, so the width is read from "640" and the height
            // from index 4, "480". The views point into s, which must outlive both calls.
            w = canvasSide(std::string_view(s).substr(0, x));
            h = canvasSide(std::string_view(s).substr(x + 1));
        }
    } else if (in.value.is_array() && in.value.size() == 2) {
        w = canvasSide(in.value[0]);
        h = canvasSide(in.value[1]);
    }
    // The row is dereferenced untested, so the table must keep a row with the key "canvas".
    if (!w || !h) refuseValue(in, "WIDTHxHEIGHT, " + rangeText(*findSettingRow("canvas")));
    return {*w, *h};
}

// Checks only the type of the value. The JSON is kept as it came, and whether it is a file name,
// SVG text, path data or a document is settled later, when prepareJob loads it. Null, numbers and
// booleans are refused here.
CheckedValue shape(const SettingInput& in) {
    CheckedValue c;
    if (in.value.is_string()) {
        c.text = in.value.get<std::string>();
    } else if (in.commandLineText || (!in.value.is_array() && !in.value.is_object())) {
        refuseValue(in, "a file name, path data, a list of contours or an object");
    }
    c.shape = in.value;
    return c;
}

// The parsed curve is thrown away: parsing here only makes a bad contour fail with the setting's
// name in the message. The applier parses the same text again, so the text has to be returned
// unchanged.
std::string contour(const SettingInput& in) {
    const std::string text = textOf(in, "a preset name or points x,y;x,y;...");
    try {
        parseGlossContour(text);
    } catch (const Error& e) {
        refuse(in, e.what());
    }
    return text;
}

CheckedValue background(const SettingInput& in) {
    CheckedValue c;
    c.text = textOf(in, "a CSS colour or a .png file");
    // Whether colour is filled tells backgroundSetting which of the two forms it has. The name is
    // tested first, so text that names a PNG is never tried as a colour. The file is not opened
    // here.
    if (!namesPng(c.text)) c.colour = colour(in, c.text, " nor a .png file");
    return c;
}

// The row's appliers: the checked value into the job's settings.
void text(const CheckedValue& v, JobSettings& s) {
    // The three source appliers overwrite one field, so with two of them the later would win and
    // the other's value would lie unused. readJobSettings therefore insists on exactly one.
    s.source = JobSettings::Source::Text;
    s.text = v.text;
}
void demo(const CheckedValue& v, JobSettings& s) {
    s.source = JobSettings::Source::Demo;
    s.demo = v.text;
}
void shapeSource(const CheckedValue& v, JobSettings& s) {
    s.source = JobSettings::Source::Shape;
    s.shape = v.shape;
}
// An empty font is the default one.
void font(const CheckedValue& v, JobSettings& s) {
    s.font = v.text.empty() ? kDefaultFont : v.text;
}
void align(const CheckedValue& v, JobSettings& s) {
    // Center is what remains after the other two, which is how both "center" and its alias
    // "centre" arrive at it. A further alignment would need its own test before this last branch.
    s.align = v.text == "left"    ? TextAlign::Left
              : v.text == "right" ? TextAlign::Right
                                  : TextAlign::Center;
}
void tolerance(const CheckedValue& v, JobSettings& s) {
    // The number is kept twice. prepareJob uses this copy when it turns text or a shape file into
    // contours; the copy in render.band travels with the render settings. They must be set
    // together.
    s.tolerance = v.number;
    s.render.band.tolerance = v.number;  // round joins follow curves
}
void maps(const CheckedValue& v, JobSettings& s) {
    s.maps = v.text;
    // A path may be an empty string, since checkSetting refuses empty input only for the Text
    // kind. An empty directory therefore switches the map off again rather than failing.
    s.render.oneSampleMap = !v.text.empty();
}
void backgroundSetting(const CheckedValue& v, JobSettings& s) {
    if (v.colour) {
        s.render.background.kind = Background::Kind::Colour;
        s.render.background.colour = *v.colour;
        // Without this a file name set earlier would stay beside the colour, and prepareJob would
        // still hand it on with the job.
        s.backgroundFile.clear();
    } else {
        s.backgroundFile = v.text;
    }
}
// value() throws if the name is unknown to parseBlendMode, so kModes may list only names that the
// parser knows.
BlendMode blendMode(const CheckedValue& v) { return parseBlendMode(v.text).value(); }

// The subject of a message about the row, as the source names it.
std::string subjectOf(std::string_view key, bool commandLine) {
    // For the key "tilt" this gives --tilt on the command line and setting "tilt" elsewhere, so a
    // message names the setting the way the user wrote it.
    return commandLine ? "--" + std::string(key) : "setting \"" + std::string(key) + "\"";
}

using S = SettingRow;
using K = ValueKind;

// The argument is the rest of an assignment, put behind "s.": BEVEL_SET(size = v.number) becomes a
// lambda that runs s.size = v.number. It may use v and s by those names. A comma outside
// parentheses would split it into two macro arguments.
#define BEVEL_SET(member) [](const CheckedValue& v, JobSettings& s) { s.member; }

// The array takes its length from the rows. Keys must differ, as findSettingRow stops at the first
// match, and fields must follow SettingRow's declaration order. Row order is the order of the
// listings and of applying defaults: "angle" runs after "azimuth" and writes the same field, so
// their defaults must agree. A row without apply, such as "gallery" or "columns", is checked and
// described but cannot be stored in JobSettings. An applier may read only the CheckedValue field
// that checkSetting fills for the row's kind.
const std::array kTable{
    // The source.
    S{.key = "text",
      .kind = K::Text,
      .sources = kNotThePage,
      .help = "Render this text (UTF-8; on the command line \\n starts a new line)",
      .valueName = "TEXT",
      .apply = text},
    S{.key = "shape",
      .kind = K::Shape,
      .sources = kEverywhere,
      .help = "Render the shape in this SVG or JSON file (- for standard input); in JSON also "
              "path data, SVG text, a list of contours or a shape document",
      .valueName = "FILE",
      .apply = shapeSource},
    S{.key = "demo",
      .kind = K::Choice,
      .sources = kNotThePage,
      .help = "Render a built-in shape",
      .valueName = "NAME",
      .choices = kDemos,
      .apply = demo},
    S{.key = "strokes",
      .kind = K::Choice,
      .sources = kEverywhere,
      .help = "What an SVG shape's strokes become: outlines united with the fills, or nothing "
              "(only the fills are read)",
      .valueName = "HOW",
      .defaultValue = "fill",
      .choices = kStrokes,
      .apply = BEVEL_SET(svg.strokes = v.text == "ignore" ? SvgStrokes::Ignore : SvgStrokes::Fill)},
    // Text.
    S{.key = "font",
      .kind = K::Path,
      .sources = kNotThePage,
      .help = "Font for the text and the gallery's labels: a family and style such as "
              "\"DejaVu Serif:bold\", or a font file",
      .valueName = "FONT",
      .defaultValue = kDefaultFont,
      .apply = font},
    S{.key = "size",
      .kind = K::Number,
      .sources = kNotThePage,
      .help = "Text size in pixels per em",
      .valueName = "PX",
      .defaultValue = "160",
      .low = kMinTextSize,
      .high = kMaxTextSize,
      .apply = BEVEL_SET(size = v.number)},
    S{.key = "line-height",
      .kind = K::Number,
      .sources = kNotThePage,
      .help = "Baseline to baseline as a multiple of the size, by default the font's own",
      .valueName = "N",
      .low = kMinLineHeight,
      .high = kMaxLineHeight,
      .apply = BEVEL_SET(lineHeight = v.number)},
    S{.key = "align",
      .kind = K::Choice,
      .sources = kNotThePage,
      .help = "Alignment of the text's lines",
      .valueName = "ALIGN",
      .defaultValue = "left",
      .choices = kAligns,
      .aliases = kAlignAliases,
      .apply = align},
    // The galleries: the command line's own.
    S{.key = "gallery",
      .kind = K::Flag,
      .sources = kCommandLine,
      .help = "Render every style of the shape into one labelled grid",
      .valueName = ""},
    S{.key = "band-gallery",
      .kind = K::Flag,
      .sources = kCommandLine,
      .help = "Render the shape with every placement, then every join, into one labelled grid",
      .valueName = ""},
    S{.key = "gloss-gallery",
      .kind = K::Flag,
      .sources = kCommandLine,
      .help = "Render the shape with every gloss contour preset into one labelled grid",
      .valueName = ""},
    S{.key = "columns",
      .kind = K::Whole,
      .sources = kCommandLine,
      .help = "Columns of the gallery grid",
      .valueName = "N",
      .defaultValue = "5",
      .low = 1,
      .high = kStyleCount},
    // Shading.
    S{.key = "style",
      .kind = K::Style,
      .sources = kEverywhere,
      .help = "The band's cross-section",
      .valueName = "STYLE",
      .defaultValue = "plane",
      .apply = BEVEL_SET(render.style = static_cast<int>(v.number))},
    S{.key = "azimuth",
      .kind = K::Angle,
      .sources = kEverywhere,
      .help = "Where the light comes from, the library's own count, in degrees clockwise on "
              "screen: 0 from the left, 90 from the top, 135 from the upper right, 180 from the "
              "right (azimuth = 180 - angle)",
      .valueName = "DEG",
      .defaultValue = "60",
      .apply = BEVEL_SET(render.light.azimuthDegrees = static_cast<float>(v.number))},
    S{.key = "tilt",
      .kind = K::Angle,
      .sources = kEverywhere,
      .help = "The light's tilt from straight above in degrees, the library's own count: 0 "
              "straight above, 90 at the horizon (tilt = 90 - altitude)",
      .valueName = "DEG",
      .defaultValue = "60",
      .apply = BEVEL_SET(render.light.tiltDegrees = static_cast<float>(v.number))},
    S{.key = "angle",
      .kind = K::Angle,
      .sources = kEverywhere,
      .help = "Where the light comes from as raster editors' layer styles give it, in degrees "
              "counter-clockwise from the right: 0 from the right, 90 from the top, 120 from the "
              "upper left, 180 from the left; instead of --azimuth",
      .valueName = "DEG",
      .defaultValue = "120",
      .apply = BEVEL_SET(render.light.azimuthDegrees = azimuthOfAngle(v.number)),
      .sameAs = "azimuth"},
    S{.key = "altitude",
      .kind = K::Angle,
      .sources = kEverywhere,
      .help = "The light's height above the horizon in degrees, as raster editors' layer styles "
              "give it: 0 at the horizon, 90 straight above; instead of --tilt",
      .valueName = "DEG",
      .defaultValue = "30",
      .apply = BEVEL_SET(render.light.tiltDegrees = tiltOfAltitude(v.number)),
      .sameAs = "tilt"},
    S{.key = "band",
      .kind = K::Number,
      .sources = kEverywhere,
      .help = "Band width in pixels, at most the largest canvas side",
      .valueName = "PX",
      .defaultValue = "12",
      .low = 0,
      .high = kMaxCanvas,
      .aboveLow = true,
      .apply = BEVEL_SET(render.band.width = v.number)},
    S{.key = "sunken",
      .kind = K::Flag,
      .sources = kEverywhere,
      .help = "Lean the band inward (the default is raised)",
      .valueName = "",
      .apply = BEVEL_SET(render.band.sunken = v.flag)},
    S{.key = "placement",
      .kind = K::Choice,
      .sources = kEverywhere,
      .help = "Where the band lies: inside the outline, outside it, half and half, or inside "
              "raised and outside sunken",
      .valueName = "PLACE",
      .defaultValue = "inner",
      .choices = kPlacements,
      .apply = BEVEL_SET(render.band.placement = parsePlacement(v.text).value())},
    S{.key = "join",
      .kind = K::Choice,
      .sources = kEverywhere,
      .help = "Concave corners of the band",
      .valueName = "JOIN",
      .defaultValue = "miter",
      .choices = kJoins,
      .apply = BEVEL_SET(render.band.join = parseJoin(v.text).value())},
    S{.key = "miter-limit",
      .kind = K::Number,
      .sources = kEverywhere,
      .help = "Longest miter in band widths; longer ones are bevelled",
      .valueName = "N",
      .defaultValue = "4",
      .low = 1,
      .high = kNoLimit,
      .apply = BEVEL_SET(render.band.miterLimit = v.number)},
    S{.key = "face",
      .kind = K::Colour,
      .sources = kEverywhere,
      .help = "Face colour, a CSS colour (red, #rgb, #rrggbb, rgb(...)); its alpha is the "
              "shape's opacity",
      .valueName = "COLOUR",
      .defaultValue = "#4a7bd0",
      .apply = BEVEL_SET(render.colours.face = *v.colour)},
    S{.key = "highlight",
      .kind = K::Colour,
      .sources = kEverywhere,
      .help = "Highlight colour, a CSS colour; its alpha is the highlight's strength",
      .valueName = "COLOUR",
      .defaultValue = "#ffffff",
      .apply = BEVEL_SET(render.colours.highlight = *v.colour)},
    S{.key = "shadow",
      .kind = K::Colour,
      .sources = kEverywhere,
      .help = "Shadow colour, a CSS colour; its alpha is the shadow's strength",
      .valueName = "COLOUR",
      .defaultValue = "#000000",
      .apply = BEVEL_SET(render.colours.shadow = *v.colour)},
    S{.key = "tolerance",
      .kind = K::Number,
      .sources = kEverywhere,
      .help = "Curve flattening tolerance in pixels of the picture",
      .valueName = "PX",
      .defaultValue = "0.1",
      .low = 0,
      .high = kNoLimit,
      .aboveLow = true,
      .apply = tolerance},
    // The picture.
    S{.key = "samples",
      .kind = K::Whole,
      .sources = kEverywhere,
      .help = "Samples per pixel in each direction, so that ridges and stripes are antialiased "
              "(1: the exact one-sample picture)",
      .valueName = "N",
      .defaultValue = "4",
      .low = 1,
      .high = kMaxSamples,
      .apply = BEVEL_SET(render.samples = static_cast<int>(v.number))},
    S{.key = "depth",
      .kind = K::Number,
      .sources = kEverywhere,
      .help = "How far the band's shading departs from the face level, in percent",
      .valueName = "PERCENT",
      .defaultValue = "100",
      .low = 0,
      .high = kMaxDepthPercent,
      .apply = BEVEL_SET(render.depthPercent = v.number)},
    S{.key = "gloss",
      .kind = K::Contour,
      .sources = kEverywhere,
      .help = "Gloss contour: a curve the band's light and shade go through, from where the band "
              "meets the face to full light or shade, for metal and glass looks; a preset or "
              "points x,y;x,y;... 0 to 255, x rising",
      .valueName = "NAME|POINTS",
      .defaultValue = "linear",
      .choices = glossPresetNames(),
      .apply = BEVEL_SET(render.gloss = parseGlossContour(v.text))},
    S{.key = "soften",
      .kind = K::Number,
      .sources = kEverywhere,
      .help = "Blur the shading (not the outline) over about this many pixels",
      .valueName = "PX",
      .defaultValue = "0",
      .low = 0,
      .high = kMaxSoftenPixels,
      .apply = BEVEL_SET(render.softenPixels = v.number)},
    S{.key = "fill-opacity",
      .kind = K::Number,
      .sources = kEverywhere,
      .help = "The face's opacity in percent, under the band's highlight and shadow, which keep "
              "their strength: at 0 only the bevel's light and shade are left, over the "
              "background (the glass look)",
      .valueName = "PERCENT",
      .defaultValue = "100",
      .low = 0,
      .high = kMaxOpacityPercent,
      .apply = BEVEL_SET(render.colours.fillOpacity = v.number / 100.0)},
    S{.key = "highlight-opacity",
      .kind = K::Number,
      .sources = kEverywhere,
      .help = "Highlight opacity in percent, times its colour's alpha",
      .valueName = "PERCENT",
      .defaultValue = "75",
      .low = 0,
      .high = kMaxOpacityPercent,
      .apply = BEVEL_SET(render.colours.highlightOpacity = v.number / 100.0)},
    S{.key = "highlight-mode",
      .kind = K::Choice,
      .sources = kEverywhere,
      .help = "How the highlight combines with the face",
      .valueName = "MODE",
      .defaultValue = "screen",
      .choices = kModes,
      .apply = BEVEL_SET(render.colours.highlightMode = blendMode(v))},
    S{.key = "shadow-opacity",
      .kind = K::Number,
      .sources = kEverywhere,
      .help = "Shadow opacity in percent, times its colour's alpha",
      .valueName = "PERCENT",
      .defaultValue = "75",
      .low = 0,
      .high = kMaxOpacityPercent,
      .apply = BEVEL_SET(render.colours.shadowOpacity = v.number / 100.0)},
    S{.key = "shadow-mode",
      .kind = K::Choice,
      .sources = kEverywhere,
      .help = "How the shadow combines with the face",
      .valueName = "MODE",
      .defaultValue = "multiply",
      .choices = kModes,
      .apply = BEVEL_SET(render.colours.shadowMode = blendMode(v))},
    S{.key = "background",
      .kind = K::Background,
      .sources = kEverywhere,
      .help = "Lay the picture over a CSS colour or a PNG file, repeated from the top left "
              "(default: transparent)",
      .valueName = "COLOUR|FILE.png",
      .apply = backgroundSetting},
    S{.key = "zoom",
      .kind = K::Whole,
      .sources = kEverywhere,
      .help = "Write every pixel as a block this many pixels across, to look at single pixels",
      .valueName = "N",
      .defaultValue = "1",
      .low = 1,
      .high = kMaxZoom,
      .apply = BEVEL_SET(render.zoom = static_cast<int>(v.number))},
    // Size.
    S{.key = "canvas",
      .kind = K::Canvas,
      .sources = kEverywhere,
      .help = "Canvas size, the shape centred (default: the file's canvas, or fit the shape)",
      .valueName = "WxH",
      .apply = BEVEL_SET(canvas = v.canvas)},
    S{.key = "width",
      .kind = K::Whole,
      .sources = kEverywhere,
      .help = "Scale the picture to this width, keeping its aspect",
      .valueName = "PX",
      .low = 1,
      .high = kMaxCanvas,
      .apply = BEVEL_SET(sizing.fitWidth = static_cast<int>(v.number))},
    S{.key = "height",
      .kind = K::Whole,
      .sources = kEverywhere,
      .help = "Scale the picture to this height, keeping its aspect (with the width: to fit "
              "inside both)",
      .valueName = "PX",
      .low = 1,
      .high = kMaxCanvas,
      .apply = BEVEL_SET(sizing.fitHeight = static_cast<int>(v.number))},
    S{.key = "scale",
      .kind = K::Number,
      .sources = kEverywhere,
      .help = "Scale the shape by this factor",
      .valueName = "FACTOR",
      .defaultValue = "1",
      .low = 0,
      .high = kNoLimit,
      .aboveLow = true,
      .apply = BEVEL_SET(sizing.scale = v.number)},
    S{.key = "margin",
      .kind = K::Number,
      .sources = kEverywhere,
      .help = "Room in pixels around the shape where the canvas is fitted to it",
      .valueName = "PX",
      .defaultValue = "8",
      .low = 0,
      .high = kMaxCanvas,
      .apply = BEVEL_SET(sizing.margin = v.number)},
    // Output.
    S{.key = "output",
      .kind = K::Path,
      .sources = kNotThePage,
      .help = "Output PNG file, - for standard output",
      .valueName = "FILE",
      .defaultValue = "bevel.png",
      .apply = BEVEL_SET(output = v.text),
      .defaultOnCommandLineOnly = true},
    S{.key = "maps",
      .kind = K::Path,
      .sources = kNotThePage,
      .help = "Also write position.png (16-bit) and intensity.png (8-bit) into this directory",
      .valueName = "DIR",
      .apply = maps},
    S{.key = "threads",
      .kind = K::Whole,
      .sources = kNotThePage,
      .help = "Threads the picture's stages use (0: as many as the process may use, or the "
              "BEVEL_THREADS environment variable's count); the pixels are the same",
      .valueName = "N",
      .defaultValue = "0",
      .low = 0,
      .high = kMaxHostThreads,
      .apply = BEVEL_SET(render.threads = static_cast<int>(v.number))},
    S{.key = "compression",
      .kind = K::Choice,
      .sources = kNotThePage,
      .help = "How hard the PNG files are compressed (default: libpng's own settings, best: the "
              "smallest files); the pixels are the same",
      .valueName = "LEVEL",
      .defaultValue = "fast",
      .choices = kCompressions,
      .apply = BEVEL_SET(compression = parsePngCompression(v.text).value())},
};

#undef BEVEL_SET

}  // namespace

// The two counts run in opposite directions from opposite sides: angle 120 is azimuth 60, and
// these are the two rows' defaults. The subtraction is done in double before the cast. For the
// largest values angle() lets through, 180 is too small to change the double, so the result still
// fits a float.
float azimuthOfAngle(double angleDegrees) { return static_cast<float>(180.0 - angleDegrees); }

// One is measured from the horizon and the other from straight above, so they add up to 90: the
// default altitude of 30 is the default tilt of 60.
float tiltOfAltitude(double altitudeDegrees) { return static_cast<float>(90.0 - altitudeDegrees); }

// Both forms write the same field, so without this the one applied last would silently win. The
// caller's function decides what counts as given; it should not count defaults, as both forms have
// one. sameAs is set on just one row of a pair, so a clash is found once, and the message begins
// with that row: --angle and --azimuth.
void refuseBothForms(const std::function<bool(std::string_view key)>& given, bool commandLine) {
    for (const SettingRow& s : kTable) {
        if (s.sameAs.empty() || !given(s.key) || !given(s.sameAs)) continue;
        throw SettingsError(subjectOf(s.key, commandLine) + " and " +
                            subjectOf(s.sameAs, commandLine) +
                            " give the same light two ways; give one of them");
    }
}

// The span looks into an array with static storage, so it and pointers to its rows stay valid
// after the call.
std::span<const SettingRow> settingTable() { return kTable; }

// Matches the key exactly, without the command line's leading dashes, and returns null for an
// unknown one. The pointer is into the table itself, so nobody frees it and the row cannot be
// changed through it.
const SettingRow* findSettingRow(std::string_view key) {
    for (const SettingRow& s : kTable) {
        if (s.key == key) return &s;
    }
    return nullptr;
}

// Fills the part of CheckedValue that belongs to the row's kind and leaves the rest at its
// defaults. It changes no settings, so a refused value leaves the job as it was.
CheckedValue checkSetting(const SettingRow& row, const SettingInput& in) {
    CheckedValue c;
    switch (row.kind) {
        case K::Text:
            c.text = textOf(in, "a string");
            // Only this kind refuses an empty string. Paths let it through because it has a
            // meaning for some of them, such as the default font.
            if (c.text.empty()) refuse(in, "is empty");
            break;
        case K::Path:
            c.text = textOf(in, "a string");
            break;
        case K::Number:
            c.number = numberInRange(row, in, finiteNumber(in));
            break;
        case K::Whole:
            c.number = wholeNumber(row, in);
            break;
        case K::Angle:
            c.number = angle(in);
            break;
        case K::Flag:
            // Text is not accepted, not even "true", so whoever reads the command line has to pass
            // a flag as a JSON boolean.
            if (!in.value.is_boolean()) refuseValue(in, "true or false");
            c.flag = in.value.get<bool>();
            break;
        case K::Choice:
            c.text = choice(row, in);
            break;
        case K::Colour:
            // textOf runs first, as an argument, so a value that is not a string is refused before
            // the colour parser sees anything.
            c.colour = colour(in, textOf(in, "a CSS colour"));
            break;
        case K::Style:
            // The style number travels as a double in the field the numeric kinds use, and the
            // applier casts it back to int. Whole numbers of this size are exact in a double.
            c.number = style(in);
            break;
        case K::Canvas:
            c.canvas = canvas(in);
            break;
        case K::Shape:
            // This kind and Background build the whole CheckedValue themselves, as they may fill
            // two of its fields.
            return shape(in);
        case K::Background:
            return background(in);
        case K::Contour:
            c.text = contour(in);
            break;
    }
    return c;
}

// Words the limits that inRange tests, and gives an empty string for kinds without a range.
// "fill-opacity" reads as 0 to 100, "miter-limit" as at least 1, and "tolerance", which has
// aboveLow and no upper limit, as above 0. The canvas row holds no limits of its own, so its text
// is made from the constant that canvasSide uses.
std::string rangeText(const SettingRow& row) {
    if (row.kind == K::Canvas) return "each side 1 to " + std::to_string(kMaxCanvasSide);
    if (row.kind != K::Number && row.kind != K::Whole) return {};
    const std::string low = shortNumber(row.low);
    if (row.high == kNoLimit) return (row.aboveLow ? "above " : "at least ") + low;
    const std::string high = shortNumber(row.high);
    return row.aboveLow ? "above " + low + " and at most " + high : low + " to " + high;
}

std::string choiceText(const SettingRow& row) {
    std::string text;
    for (size_t i = 0; i < row.choices.size(); ++i) {
        // The separator goes in front of each entry but the first, and the last one gets "or":
        // "left, center or right", or for two entries "fill or ignore".
        if (i) text += i + 1 == row.choices.size() ? " or " : ", ";
        text += row.choices[i];
    }
    return text;
}

std::string_view kindName(ValueKind kind) {
    // Indexed by the enum's value, so the names must stand in ValueKind's order. A new kind needs
    // its name at the same position and the array's size raised with it.
    static constexpr std::array<std::string_view, 13> kNames{
        "text",   "path",  "number", "whole", "angle",      "flag",   "choice",
        "colour", "style", "canvas", "shape", "background", "contour"};
    return kNames[static_cast<size_t>(kind)];
}

namespace {

// Each preset's curve at 33 points, for the page's drawing of it.
json contourCurvesJson() {
    constexpr int kSteps = 32;
    json curves = json::object();
    for (std::string_view name : glossPresetNames()) {
        // Dereferenced untested, which relies on glossPresetNames listing only names that
        // GlossContour::preset knows.
        const GlossContour c = *GlossContour::preset(name);
        json values = json::array();
        // The end is included, so i runs from 0 to 32 and the positions from 0.0 to 1.0. The cast
        // to double matters: i = 8 gives 0.25, where integer division would give 0 for every point
        // but the last.
        for (int i = 0; i <= kSteps; ++i) values.push_back(c.at(i / double(kSteps)));
        curves[std::string(name)] = values;
    }
    return curves;
}

}  // namespace

// Lists the rows that share at least one bit with the source, in table order. Rows without an
// applier are included, unlike in settingNames, so the command line's description has the
// galleries too.
json settingTableJson(unsigned source) {
    json rows = json::array();
    for (const SettingRow& s : kTable) {
        if (!(s.sources & source)) continue;
        json row{{"key", s.key}, {"kind", kindName(s.kind)}};
        // The default is the table's text for numbers as well, so "size" has the string "160" and
        // not the number. A default meant for the command line alone, as "output" has, is left out
        // for every source.
        if (!s.defaultValue.empty() && !s.defaultOnCommandLineOnly) row["default"] = s.defaultValue;
        if (s.kind == K::Number || s.kind == K::Whole) {
            row["low"] = s.low;
            if (s.high != kNoLimit) row["high"] = s.high;  // JSON has no infinity
            row["above-low"] = s.aboveLow;
        }
        if (s.kind == K::Canvas) {  // each side's range
            // These repeat the limits written into canvasSide, as the canvas row's own low and
            // high are not set. The two places have to change together.
            row["low"] = 1;
            row["high"] = kMaxCanvasSide;
        }
        if (s.kind == K::Contour) row["curves"] = contourCurvesJson();
        // For a contour the choices are only the presets. The setting takes lists of points as
        // well, so a reader must not treat this list as complete.
        if (s.kind == K::Choice || s.kind == K::Contour)
            row["choices"] = std::vector<std::string_view>(s.choices.begin(), s.choices.end());
        if (s.kind == K::Style) {
            json names = json::array(), looks = json::array();
            for (int i = 0; i < kStyleCount; ++i) {
                names.push_back(styleName(i));
                // Both arrays are filled in one loop and run in step: entry i of "looks" belongs
                // to entry i of "choices", and i is the style's number. The nested pairs, each
                // starting with a string, become a JSON object with two members.
                looks.push_back({{"raised", styleLook(i).raised}, {"sunken", styleLook(i).sunken}});
            }
            row["choices"] = names;
            row["looks"] = looks;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace bevelhost
