// Every render setting, defined once: its key (bevel-render's long option,
// as batch lines and Python spell it), its kind of value with its range or
// choices, its default, its help and the front ends that take it.  The
// command line's options, the JSON reader of batches, Python and the page,
// Python's stubs, the page's controls and the man page are all made from
// this table, and every value of a kind goes through that kind's one check,
// so that the same value gets the same answer and message everywhere.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bevelhost/css_colour.h"
#include "bevelhost/setting_source.h"
#include "bevelhost/sizing.h"

namespace bevelhost {

struct JobSettings;

enum class ValueKind {
    Text,        // a string, not empty
    Path,        // a file or directory name
    Number,      // a finite number in the row's range
    Whole,       // a whole number in the row's range
    Angle,       // degrees: any finite number within the float range
    Flag,        // true or false; on the command line an option without a value
    Choice,      // one of the row's choices
    Colour,      // a CSS colour
    Style,       // a style number or name
    Canvas,      // "WIDTHxHEIGHT", or in JSON [width, height]
    Shape,       // a shape file's name; in JSON also inline shape data
    Background,  // a CSS colour or a PNG file's name
    Contour,     // a gloss contour: one of the row's choices (the presets) or points
};

// A value after its kind's check.
struct CheckedValue {
    double number = 0.0;        // Number, Whole, Angle; Style: the style's number
    std::string text;           // Text, Path, Choice, Shape's file name, Background's PNG
    bool flag = false;          // Flag
    std::optional<Rgb> colour;  // Colour, Background given as a colour
    CanvasSize canvas;          // Canvas
    nlohmann::json shape;       // Shape as given
};

using ApplySetting = void (*)(const CheckedValue& value, JobSettings& settings);

struct SettingRow {
    std::string_view key;
    ValueKind kind;
    unsigned sources;
    std::string_view help;               // one sentence, without range or default
    std::string_view valueName;          // "PX", "N": the value in --help and the man page
    std::string_view defaultValue = {};  // as an option's text; empty: none
    double low = 0.0, high = 0.0;        // Number, Whole: the range, high may be infinite
    bool aboveLow = false;               // low itself is out of range
    std::span<const std::string_view> choices = {};  // Choice
    std::span<const std::string_view> aliases = {};  // Choice: also taken, not shown
    // Stores the checked value; null for the command line's own rows (the
    // galleries), which the command line stores itself.
    ApplySetting apply = nullptr;
    // The default applies to the command line only ("output": a batch line
    // must name its file).
    bool defaultOnCommandLineOnly = false;
    // The row this one gives another way ("angle": "azimuth"); giving both
    // is refused.
    std::string_view sameAs = {};
};

// The designers' light into the library's: the angle counts
// counter-clockwise from the right, the azimuth clockwise from the left, so
// azimuth = 180 - angle; the altitude rises from the horizon, the tilt from
// straight above, so tilt = 90 - altitude.  Whole degrees stay exact.
float azimuthOfAngle(double angleDegrees);
float tiltOfAltitude(double altitudeDegrees);

// Throws SettingsError when a row and the row it gives another way
// (SettingRow::sameAs) are both given; `given` says whether a key was,
// `commandLine` names them as options rather than settings.
void refuseBothForms(const std::function<bool(std::string_view key)>& given, bool commandLine);

// The table, in --help's order.
std::span<const SettingRow> settingTable();

// The row of `key`, or null.
const SettingRow* findSettingRow(std::string_view key);

// A value as it arrives: a JSON value, or the text of a command-line
// option (then numbers, styles and canvases are read from the text).
// `subject` names it in messages: "--band" or "setting \"band\"".
struct SettingInput {
    const nlohmann::json& value;
    bool commandLineText;
    std::string subject;
};

// The check of the row's kind.  Throws SettingsError "<subject> must be ...".
CheckedValue checkSetting(const SettingRow& row, const SettingInput& input);

// "1 to 16", "above 0 and at most 16384", "at least 1", a canvas's "each
// side 1 to 16384": the row's range in words; empty for a row without one.
std::string rangeText(const SettingRow& row);

// "a, b or c": the row's choices in words.
std::string choiceText(const SettingRow& row);

// The rows a source takes, as JSON for the page's controls and Python's
// stubs: [{"key", "kind", "default", "low", "high", "above-low", "choices"}]
// (a style row also "looks": [{"raised", "sunken"}] by number),
// a canvas's "low" and "high" bounding each side.
nlohmann::json settingTableJson(unsigned source);

// The kind's name as the JSON export spells it: "number", "choice", ...
std::string_view kindName(ValueKind kind);

}  // namespace bevelhost
