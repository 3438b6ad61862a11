#include "bevelhost/settings.h"

#include <array>
#include <charconv>
#include <cmath>

#include "bevelhost/band_names.h"
#include "bevelhost/demo_shapes.h"
#include "bevelhost/numbers.h"
#include "bevelhost/path.h"
#include "bevelhost/sampled_map.h"
#include "bevelhost/shape_file.h"
#include "bevelhost/styles.h"
#include "bevelhost/text.h"
#include "bevelhost/work_limits.h"
#include "input/bounded_json.h"

namespace bevelhost {

namespace {

using nlohmann::json;

[[noreturn]] void bad(std::string_view key, const std::string& why) {
    throw SettingsError("setting \"" + std::string(key) + "\" " + why);
}

double number(const json& v, std::string_view key) {
    if (!v.is_number()) bad(key, "must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) bad(key, "must be a finite number");
    return d;
}

double positive(const json& v, std::string_view key) {
    const double d = number(v, key);
    if (d <= 0.0) bad(key, "must be above 0");
    return d;
}

std::string text(const json& v, std::string_view key) {
    if (!v.is_string()) bad(key, "must be a string");
    return v.get<std::string>();
}

Rgb colour(const json& v, std::string_view key) {
    try {
        return parseColour(text(v, key));
    } catch (const SettingsError&) {
        throw;
    } catch (const Error& e) {
        throw SettingsError("setting \"" + std::string(key) + "\": " + e.what());
    }
}

int styleNumber(const json& v, std::string_view key) {
    std::optional<int> style;
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        if (n >= 0 && n < kStyleCount) style = static_cast<int>(n);
    } else if (v.is_string()) {
        style = parseStyle(v.get<std::string>());
    }
    if (!style) bad(key, "must be a style number 0 to 14 or a style name such as \"arc\"");
    return *style;
}

// A whole number of pixels 1 to kMaxCanvasSide, the library's widest target.
std::optional<int> canvasSide(std::string_view digits) {
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > kMaxCanvasSide) {
        return std::nullopt;
    }
    return n;
}

std::optional<int> canvasSide(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!(d >= 1.0 && d <= kMaxCanvasSide) || d != std::floor(d)) return std::nullopt;
    return integerFrom<int>(d);
}

CanvasSize canvas(const json& v, std::string_view key) {
    std::optional<int> w, h;
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        const size_t x = s.find('x');
        if (x != std::string::npos) {
            w = canvasSide(std::string_view(s).substr(0, x));
            h = canvasSide(std::string_view(s).substr(x + 1));
        }
    } else if (v.is_array() && v.size() == 2) {
        w = canvasSide(v[0]);
        h = canvasSide(v[1]);
    }
    if (!w || !h) bad(key, "must be \"WIDTHxHEIGHT\" or [width, height], each 1 to 16384");
    return {*w, *h};
}

double numberIn(const json& v, std::string_view key, double low, double high) {
    const double d = number(v, key);
    if (d < low || d > high) bad(key, "must be " + shortNumber(low) + " to " + shortNumber(high));
    return d;
}

int wholeIn(const json& v, std::string_view key, int low, int high) {
    if (!v.is_number_integer()) bad(key, "must be a whole number");
    const auto n = v.get<long long>();
    if (n < low || n > high)
        bad(key, "must be " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(n);
}

BlendMode mode(const json& v, std::string_view key) {
    const auto m = parseBlendMode(text(v, key));
    if (!m) bad(key, "must be \"normal\", \"screen\", \"multiply\" or \"overlay\"");
    return *m;
}

using Apply = void (*)(const json& value, std::string_view key, JobSettings& s);

struct Setting {
    std::string_view key;
    Apply apply;
};

// One row per key.  A new rendering option of bevel-render gets its row here
// too, under the same name, so that batches and bindings take it.
const std::array kSettings{
    Setting{"text",
            [](const json& v, std::string_view k, JobSettings& s) {
                s.source = JobSettings::Source::Text;
                s.text = text(v, k);
            }},
    Setting{"font", [](const json& v, std::string_view k, JobSettings& s) { s.font = text(v, k); }},
    Setting{"size",
            [](const json& v, std::string_view k, JobSettings& s) { s.size = positive(v, k); }},
    Setting{"line-height", [](const json& v, std::string_view k,
                              JobSettings& s) { s.lineHeight = positive(v, k); }},
    Setting{"align",
            [](const json& v, std::string_view k, JobSettings& s) {
                const std::string a = text(v, k);
                if (a == "left")
                    s.align = TextAlign::Left;
                else if (a == "center" || a == "centre")
                    s.align = TextAlign::Center;
                else if (a == "right")
                    s.align = TextAlign::Right;
                else
                    bad(k, "must be \"left\", \"center\" or \"right\"");
            }},
    Setting{"demo",
            [](const json& v, std::string_view k, JobSettings& s) {
                s.source = JobSettings::Source::Demo;
                s.demo = text(v, k);
                if (!demoShape(s.demo)) bad(k, "must be \"star\", \"ring\" or \"rounded-rect\"");
            }},
    Setting{"shape",
            [](const json& v, std::string_view k, JobSettings& s) {
                if (!v.is_string() && !v.is_array() && !v.is_object()) {
                    bad(k, "must be a file name, path data, a list of contours or an object");
                }
                s.source = JobSettings::Source::Shape;
                s.shape = v;
            }},
    Setting{"style", [](const json& v, std::string_view k,
                        JobSettings& s) { s.render.style = styleNumber(v, k); }},
    Setting{"band", [](const json& v, std::string_view k,
                       JobSettings& s) { s.render.band.width = positive(v, k); }},
    Setting{"azimuth",
            [](const json& v, std::string_view k, JobSettings& s) {
                s.render.light.azimuthDegrees = static_cast<float>(number(v, k));
            }},
    Setting{"tilt",
            [](const json& v, std::string_view k, JobSettings& s) {
                s.render.light.tiltDegrees = static_cast<float>(number(v, k));
            }},
    Setting{"sunken",
            [](const json& v, std::string_view k, JobSettings& s) {
                if (!v.is_boolean()) bad(k, "must be true or false");
                s.render.band.sunken = v.get<bool>();
            }},
    Setting{"placement",
            [](const json& v, std::string_view k, JobSettings& s) {
                const auto placement = parsePlacement(text(v, k));
                if (!placement) bad(k, "must be \"inner\", \"outer\", \"emboss\" or \"pillow\"");
                s.render.band.placement = *placement;
            }},
    Setting{"join",
            [](const json& v, std::string_view k, JobSettings& s) {
                const auto join = parseJoin(text(v, k));
                if (!join) bad(k, "must be \"miter\", \"round\" or \"bevel\"");
                s.render.band.join = *join;
            }},
    Setting{"miter-limit",
            [](const json& v, std::string_view k, JobSettings& s) {
                const double limit = number(v, k);
                if (!(limit >= 1.0)) bad(k, "must be a number of at least 1");
                s.render.band.miterLimit = limit;
            }},
    Setting{"face", [](const json& v, std::string_view k,
                       JobSettings& s) { s.render.colours.face = colour(v, k); }},
    Setting{"highlight", [](const json& v, std::string_view k,
                            JobSettings& s) { s.render.colours.highlight = colour(v, k); }},
    Setting{"shadow", [](const json& v, std::string_view k,
                         JobSettings& s) { s.render.colours.shadow = colour(v, k); }},
    Setting{"canvas",
            [](const json& v, std::string_view k, JobSettings& s) { s.canvas = canvas(v, k); }},
    Setting{"width", [](const json& v, std::string_view k,
                        JobSettings& s) { s.sizing.fitWidth = wholeIn(v, k, 1, kMaxCanvasSide); }},
    Setting{"height",
            [](const json& v, std::string_view k, JobSettings& s) {
                s.sizing.fitHeight = wholeIn(v, k, 1, kMaxCanvasSide);
            }},
    Setting{"scale", [](const json& v, std::string_view k,
                        JobSettings& s) { s.sizing.scale = positive(v, k); }},
    Setting{"margin", [](const json& v, std::string_view k,
                         JobSettings& s) { s.sizing.margin = numberIn(v, k, 0.0, 16384.0); }},
    Setting{"tolerance",
            [](const json& v, std::string_view k, JobSettings& s) {
                s.tolerance = positive(v, k);
                s.render.band.tolerance = s.tolerance;  // round joins follow curves
            }},
    Setting{"output",
            [](const json& v, std::string_view k, JobSettings& s) { s.output = text(v, k); }},
    Setting{"maps",
            [](const json& v, std::string_view k, JobSettings& s) {
                s.maps = text(v, k);
                s.render.oneSampleMap = !s.maps.empty();
            }},
    Setting{"samples", [](const json& v, std::string_view k,
                          JobSettings& s) { s.render.samples = wholeIn(v, k, 1, kMaxSamples); }},
    Setting{"depth",
            [](const json& v, std::string_view k, JobSettings& s) {
                s.render.depthPercent = numberIn(v, k, 0.0, kMaxDepthPercent);
            }},
    Setting{"soften",
            [](const json& v, std::string_view k, JobSettings& s) {
                s.render.softenPixels = numberIn(v, k, 0.0, kMaxSoftenPixels);
            }},
    Setting{"highlight-opacity",
            [](const json& v, std::string_view k, JobSettings& s) {
                s.render.colours.highlightOpacity = numberIn(v, k, 0.0, 100.0) / 100.0;
            }},
    Setting{"highlight-mode", [](const json& v, std::string_view k,
                                 JobSettings& s) { s.render.colours.highlightMode = mode(v, k); }},
    Setting{"shadow-opacity",
            [](const json& v, std::string_view k, JobSettings& s) {
                s.render.colours.shadowOpacity = numberIn(v, k, 0.0, 100.0) / 100.0;
            }},
    Setting{"shadow-mode", [](const json& v, std::string_view k,
                              JobSettings& s) { s.render.colours.shadowMode = mode(v, k); }},
    Setting{"background",
            [](const json& v, std::string_view k, JobSettings& s) {
                const std::string t = text(v, k);
                if (namesPng(t)) {
                    s.backgroundFile = t;
                } else {
                    s.render.background.kind = Background::Kind::Colour;
                    s.render.background.colour = colour(v, k);
                }
            }},
    Setting{"zoom", [](const json& v, std::string_view k,
                       JobSettings& s) { s.render.zoom = wholeIn(v, k, 1, kMaxZoom); }},
    Setting{"compression",
            [](const json& v, std::string_view k, JobSettings& s) {
                const auto c = parsePngCompression(text(v, k));
                if (!c) bad(k, "must be \"fast\", \"default\" or \"best\"");
                s.compression = *c;
            }},
};

const Setting* findSetting(std::string_view key) {
    for (const Setting& s : kSettings) {
        if (s.key == key) return &s;
    }
    return nullptr;
}

std::string knownKeys() {
    std::string list;
    for (const Setting& s : kSettings) list += (list.empty() ? "" : ", ") + std::string(s.key);
    return list;
}

// Path data always starts with a moveto and its first number; a file name
// practically never does.
bool isPathData(std::string_view s) {
    size_t i = s.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos || (s[i] != 'M' && s[i] != 'm')) return false;
    i = s.find_first_not_of(" \t\r\n,", i + 1);
    return i != std::string_view::npos && (std::isdigit(static_cast<unsigned char>(s[i])) ||
                                           s[i] == '-' || s[i] == '+' || s[i] == '.');
}

// A list whose first item is a point rather than a contour.
bool isOneContour(const json& list) {
    return !list.empty() && list[0].is_array() && !list[0].empty() && list[0][0].is_number();
}

ShapeFile inlineShape(const json& v, double tolerance) {
    const std::string source = "setting \"shape\"";
    try {
        if (v.is_string()) {
            ShapeFile file;
            file.shape.contours = parseSvgPath(v.get<std::string>(), tolerance);
            return file;
        }
        if (v.is_array()) {
            const json doc{{"contours", isOneContour(v) ? json::array({v}) : v}};
            return shapeFromDocument(doc, tolerance, source);
        }
        return shapeFromDocument(v, tolerance, source);
    } catch (const Error& e) {
        if (v.is_string()) throw SettingsError(source + ": " + e.what());
        throw SettingsError(e.what());
    }
}

bool isSvgText(std::string_view s) {
    const size_t i = s.find_first_not_of(" \t\r\n");
    return i != std::string_view::npos && s[i] == '<';
}

ShapeFile loadShape(const json& v, double tolerance) {
    if (v.is_string() && isSvgText(v.get<std::string>())) {
        try {
            return shapeFromText(v.get<std::string>(), tolerance, "setting \"shape\"");
        } catch (const Error& e) {
            throw SettingsError(e.what());
        }
    }
    if (v.is_string() && !isPathData(v.get<std::string>())) {
        return loadShapeFile(v.get<std::string>(), tolerance);
    }
    return inlineShape(v, tolerance);
}

}  // namespace

JobSettings readJobSettings(const json& settings) {
    if (!settings.is_object()) throw SettingsError("the settings must be an object");
    JobSettings s;
    s.font = kDefaultFont;
    s.tolerance = kDefaultTolerance;
    int sources = 0;
    for (const auto& [key, value] : settings.items()) {
        if (value.is_null()) continue;
        const Setting* setting = findSetting(key);
        if (!setting) throw SettingsError("unknown setting \"" + key + "\"; known: " + knownKeys());
        setting->apply(value, key, s);
        sources += key == "text" || key == "demo" || key == "shape";
    }
    if (sources != 1) throw SettingsError("give one of \"text\", \"demo\" or \"shape\"");
    return s;
}

RenderJob prepareJob(const JobSettings& s, std::vector<std::string>* warnings) {
    if (s.sizing.scale != 1.0 && (s.sizing.fitWidth || s.sizing.fitHeight)) {
        throw SettingsError("setting \"scale\" and \"width\" or \"height\" exclude each other");
    }
    if (s.canvas && (s.sizing.fitWidth || s.sizing.fitHeight)) {
        throw SettingsError("setting \"canvas\" and \"width\" or \"height\" exclude each other");
    }
    const auto source = [&](double scale) {
        ShapeFile file;
        switch (s.source) {
            case JobSettings::Source::Text: {
                TextStyle style;
                style.font = s.font;
                style.size = s.size * scale;
                style.lineHeight = s.lineHeight;
                style.align = s.align;
                SetText set = setText(s.text, style, s.tolerance);
                file.shape = std::move(set.shape);
                file.warnings = std::move(set.warnings);
                break;
            }
            case JobSettings::Source::Demo:
                file.shape = scaled(*demoShape(s.demo), scale);
                break;
            case JobSettings::Source::Shape:
                file = loadShape(s.shape, s.tolerance / scale);
                file.shape = scaled(std::move(file.shape), scale);
                break;
        }
        return file;
    };
    Sizing sizing = s.sizing;
    sizing.canvas = s.canvas;
    Placement placed = placeSized(source, sizing, s.render.band, warnings);
    return {std::move(placed.shape), placed.width, placed.height, s.render, s.output, s.maps,
            s.backgroundFile,        s.compression};
}

RenderJob renderJobFromSettings(const json& settings) {
    return prepareJob(readJobSettings(settings));
}

json parseSettingsText(std::string_view text) {
    JsonBounds bounds = shapeFileBounds();
    bounds.maxDepth += 1;
    bounds.maxValues += 1024;
    bounds.why = "more than settings with their shape can need";
    return parseBoundedJson(text, bounds, "settings");
}

bool namesPng(std::string_view text) {
    if (text.size() < 4) return false;
    std::string tail(text.substr(text.size() - 4));
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

std::vector<std::string_view> settingNames() {
    std::vector<std::string_view> names;
    for (const Setting& s : kSettings) names.push_back(s.key);
    return names;
}

}  // namespace bevelhost
