/*
 * Turns a JSON object of settings into a RenderJob in two steps. readJobSettings starts from the
 * table's defaults, checks and applies the given values over them, and demands exactly one source
 * for the shape. prepareJob then builds or loads that shape and has it placed and sized. The
 * second step relies on the checks of the first, such as a known demo name and a scale above 0. A
 * shape's content is read only in the second step, so errors in it show up after those of the
 * other settings.
 */
#include "bevelhost/settings.h"

#include <cctype>

#include "bevelhost/demo_shapes.h"
#include "bevelhost/numbers.h"
#include "bevelhost/path.h"
#include "bevelhost/setting_table.h"
#include "bevelhost/shape_file.h"
#include "bevelhost/text.h"
#include "bevelhost/work_limits.h"
#include "input/bounded_json.h"

namespace bevelhost {

namespace {

using nlohmann::json;

std::string knownKeys(unsigned source) {
    std::string list;
    for (std::string_view key : settingNames(source)) {
        list += (list.empty() ? "" : ", ") + std::string(key);
    }
    return list;
}

// Path data always starts with a moveto and its first number; a file name
// practically never does.
bool isPathData(std::string_view s) {
    size_t i = s.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos || (s[i] != 'M' && s[i] != 'm')) return false;
    i = s.find_first_not_of(" \t\r\n,", i + 1);
    // "M10,20" and "m -5 3" pass, while "map.svg" fails at its second letter. The cast is needed
    // because isdigit is undefined for negative values, which bytes outside ASCII can be as plain
    // char.
    return i != std::string_view::npos && (std::isdigit(static_cast<unsigned char>(s[i])) ||
                                           s[i] == '-' || s[i] == '+' || s[i] == '.');
}

// A list whose first item is a point rather than a contour.
bool isOneContour(const json& list) {
    // [[0,0],[9,0],[9,9]] is one contour, as its first item starts with a number; with one more
    // level of brackets it is a list of contours. Each test guards the indexing after it.
    return !list.empty() && list[0].is_array() && !list[0].empty() && list[0][0].is_number();
}

ShapeFile inlineShape(const json& v, double tolerance, const SvgOptions& svg) {
    const std::string source = "setting \"shape\"";
    try {
        if (v.is_string()) {
            ShapeFile file;
            file.shape.contours = parseSvgPath(v.get<std::string>(), tolerance);
            return file;
        }
        if (v.is_array()) {
            const json doc{{"contours", isOneContour(v) ? json::array({v}) : v}};
            return shapeFromDocument(doc, tolerance, source, svg);
        }
        return shapeFromDocument(v, tolerance, source, svg);
    } catch (const Error& e) {
        // Only the path parser was not told the source, so only its message needs it added.
        if (v.is_string()) throw SettingsError(source + ": " + e.what());
        throw SettingsError(e.what());
    }
}

bool isSvgText(std::string_view s) {
    const size_t i = s.find_first_not_of(" \t\r\n");
    return i != std::string_view::npos && s[i] == '<';
}

ShapeFile loadShape(const json& v, double tolerance, const SvgOptions& svg) {
    // This has to come before the file test: text that starts with "<" is not path data either and
    // would be taken for a file name.
    if (v.is_string() && isSvgText(v.get<std::string>())) {
        try {
            return shapeFromText(v.get<std::string>(), tolerance, "setting \"shape\"", svg);
        } catch (const Error& e) {
            throw SettingsError(e.what());
        }
    }
    if (v.is_string() && !isPathData(v.get<std::string>())) {
        return loadShapeFile(v.get<std::string>(), tolerance, svg);
    }
    return inlineShape(v, tolerance, svg);
}

}  // namespace

JobSettings defaultJobSettings(unsigned source) {
    JobSettings s;
    const json none;
    for (const SettingRow& row : settingTable()) {
        // Rows without an applier have nowhere to store a default. "output" gets its default only
        // when the source is exactly kCommandLine.
        const bool applies = row.apply && (row.sources & source) &&
                             (source == kCommandLine || !row.defaultOnCommandLineOnly);
        if (!applies || row.defaultValue.empty()) continue;
        const json text = std::string(row.defaultValue);
        // Passing the default as command line text lets "160" be read as a number. A flag cannot
        // have a default here, since its check wants a JSON boolean.
        row.apply(checkSetting(row, {text, true, "default of " + std::string(row.key)}), s);
    }
    return s;
}

// The row must have an applier. The check runs first, so a refused value leaves the settings
// untouched.
void applySetting(const SettingRow& row, const SettingInput& input, JobSettings& settings) {
    row.apply(checkSetting(row, input), settings);
}

JobSettings readJobSettings(const json& settings, unsigned source) {
    if (!settings.is_object()) throw SettingsError("the settings must be an object");
    JobSettings s = defaultJobSettings(source);
    int sources = 0;
    for (const auto& [key, value] : settings.items()) {
        // Null means not given: the default stays, and the key is not even looked up.
        if (value.is_null()) continue;
        const SettingRow* row = findSettingRow(key);
        if (!row || !row->apply || !(row->sources & source)) {
            throw SettingsError("unknown setting \"" + shortText(key) +
                                "\"; known: " + knownKeys(source));
        }
        applySetting(*row, {value, false, "setting \"" + key + "\""}, s);
        // Adds 1 for each source key that was given; the defaults supply none, so the sum must end
        // at 1.
        sources += key == "text" || key == "demo" || key == "shape";
    }
    if (sources != 1) throw SettingsError("give one of \"text\", \"demo\" or \"shape\"");
    refuseBothForms(
        [&](std::string_view key) {
            const auto v = settings.find(key);
            return v != settings.end() && !v->is_null();
        },
        false);
    return s;
}

RenderJob prepareJob(const JobSettings& s, std::vector<std::string>* warnings) {
    // 1.0 stands for "not set", so a scale of 1 given outright does not clash with a width or
    // height.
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
                // Text is set at its final size instead of being scaled afterwards: size 160 at
                // scale 2 is set at 320, with the tolerance unchanged.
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
                // The shape is flattened before it is scaled, so the tolerance is divided first:
                // 0.1 at scale 4 becomes 0.025, which scaling brings back to 0.1 pixels.
                file = loadShape(s.shape, s.tolerance / scale, s.svg);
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

RenderJob renderJobFromSettings(const json& settings, unsigned source) {
    return prepareJob(readJobSettings(settings, source));
}

json parseSettingsText(std::string_view text) {
    JsonBounds bounds = shapeFileBounds();
    // Here the shape sits one level down inside the settings object, hence the extra depth; the
    // added values make room for the other settings.
    bounds.maxDepth += 1;
    bounds.maxValues += 1024;
    bounds.why = "more than settings with their shape can need";
    try {
        return parseBoundedJson(text, bounds, "settings");
    } catch (const JsonSyntaxError& e) {
        throw SettingsError(std::string("not JSON: ") + e.what());
    }
}

std::vector<std::string_view> settingNames(unsigned source) {
    std::vector<std::string_view> names;
    for (const SettingRow& s : settingTable()) {
        if (s.apply && (s.sources & source)) names.push_back(s.key);
    }
    return names;
}

}  // namespace bevelhost
