/*
 * Turns the command line into a checked Request in two passes over the setting table. Before
 * parsing, defineOptions binds a CLI11 option for each command-line row to a slot in RawOptions
 * and notes which valued options appear. After parsing, checkedRequest settles the source, has
 * each value checked against its row into a JobSettings, and copies that into the Request. Rows
 * without an `apply` go straight into the Request instead. The row's key ties the passes together,
 * so the option names noted in the first must match those looked up in the second.
 */
#include "options.h"

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/output_file.h"
#include "bevelhost/png_writer.h"
#include "bevelhost/setting_table.h"
#include "bevelhost/settings.h"
#include "bevelhost/styles.h"

namespace bevelrender {

namespace {

using bevelhost::SettingRow;
using bevelhost::ValueKind;

// Also the spelling stored in raw.given; given() builds the same one to look an option up.
std::string optionName(const SettingRow& row) { return "--" + std::string(row.key); }

// Each style with what it looks like raised and sunken.
std::string styleList() {
    std::string list;
    for (int s = 0; s < bevelhost::kStyleCount; ++s) {
        const bevelhost::StyleLook look = bevelhost::styleLook(s);
        if (s) list += ", ";
        list += std::to_string(s) + " " + std::string(bevelhost::styleName(s)) + " (" +
                std::string(look.raised) + "; sunken: " + std::string(look.sunken) + ")";
    }
    return list;
}

// The row's help with what it takes: its choices, its range.
std::string helpText(const SettingRow& row) {
    // A row has one kind, so at most one of the three lists is added, and the range comes last in
    // brackets.
    std::string help(row.help);
    if (row.kind == ValueKind::Choice) help += "; one of " + bevelhost::choiceText(row);
    if (row.kind == ValueKind::Style) help += ", by number or name: " + styleList();
    if (row.kind == ValueKind::Contour) help += "; presets: " + bevelhost::choiceText(row);
    if (const std::string range = bevelhost::rangeText(row); !range.empty()) {
        help += " (" + range + ")";
    }
    return help;
}

// Records that an option appeared, so that an empty value is an error
// rather than the default.
std::function<void(const std::string&)> noteGiven(RawOptions& raw, const std::string& name) {
    // `raw` is held by reference and must outlive the parse; `name` is copied, because callers
    // pass a temporary.
    return [&raw, name](const std::string&) { raw.given.insert(name); };
}

// "\n" in --text starts a new line and "\\" is one backslash.
std::string unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash before any other character, or at the very end of the text, is kept as it
        // is: "\t" stays two characters.
        const bool escape =
            text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\');
        if (escape) {
            // The second character is consumed along with the first, so an escaped backslash
            // followed by "n" gives a backslash and an "n", not a new line.
            out += text[++i] == 'n' ? '\n' : '\\';
        } else {
            out += text[i];
        }
    }
    return out;
}

bool given(const RawOptions& raw, std::string_view key) {
    return raw.given.count("--" + std::string(key)) != 0;
}

void checkSource(const RawOptions& raw, Request& r) {
    const bool text = given(raw, "text");
    // The plain argument has no entry in raw.given, so it counts by not being empty. Together with
    // --shape it would count once here; defineOptions makes the two exclude each other.
    const bool shape = given(raw, "shape") || !raw.input.empty();
    const bool demo = given(raw, "demo");
    // The flags add up as 0 or 1, so both no source and several sources are refused.
    if (text + shape + demo != 1) throw UsageError{"give an input file, --text, --shape or --demo"};
    r.source = text    ? Request::Source::Text
               : shape ? Request::Source::ShapeFile
                       : Request::Source::Demo;
}

// The row's value as given, or its default; null for neither.
std::optional<nlohmann::json> commandLineValue(const RawOptions& raw, const SettingRow& row) {
    if (row.kind == ValueKind::Flag) {
        const auto f = raw.flags.find(row.key);
        // A flag that is off is treated like one that never appeared.
        if (f == raw.flags.end() || !f->second) return std::nullopt;
        return nlohmann::json(true);
    }
    if (!given(raw, row.key)) {
        // A row with `apply` keeps what defaultJobSettings put into the job. The others have no
        // place there, so their default is handed on as text and checked like a given value.
        if (row.apply || row.defaultValue.empty()) return std::nullopt;
        return nlohmann::json(std::string(row.defaultValue));
    }
    // The lookup cannot miss: noteGiven is attached only to options for which defineOptions has
    // made an entry in raw.text.
    const std::string& text = raw.text.find(row.key)->second;
    return nlohmann::json(row.key == "text" ? unescaped(text) : text);
}

// The galleries' rows, which only the command line has.
void applyOwnRow(const SettingRow& row, const bevelhost::CheckedValue& v, Request& r) {
    // A key not listed here changes nothing, so a new row without an `apply` needs its own line or
    // its value is dropped.
    if (row.key == "gallery") r.gallery = v.flag;
    if (row.key == "band-gallery") r.bandGallery = v.flag;
    if (row.key == "gloss-gallery") r.glossGallery = v.flag;
    if (row.key == "columns") r.galleryColumns = static_cast<int>(v.number);
}

bevelhost::JobSettings checkedSettings(const RawOptions& raw, Request& r) {
    bevelhost::JobSettings job = bevelhost::defaultJobSettings(bevelhost::kCommandLine);
    // Set before the loop, which touches the shape again only if --shape was given.
    if (!raw.input.empty()) job.shape = raw.input;
    for (const SettingRow& row : bevelhost::settingTable()) {
        if (!(row.sources & bevelhost::kCommandLine)) continue;
        const std::optional<nlohmann::json> value = commandLineValue(raw, row);
        if (!value) continue;
        const bevelhost::SettingInput input{*value, true, optionName(row)};
        if (row.apply) {
            bevelhost::applySetting(row, input, job);
        } else {
            applyOwnRow(row, bevelhost::checkSetting(row, input), r);
        }
    }
    // Asks which options appeared rather than which have a value, so a default never counts as one
    // of the two forms.
    bevelhost::refuseBothForms([&](std::string_view key) { return given(raw, key); }, true);
    return job;
}

void fillRequest(const bevelhost::JobSettings& job, Request& r) {
    r.text = job.text;
    // The shape is a JSON value, and only a string is a file name. Otherwise shapeFile stays
    // empty.
    if (job.shape.is_string()) r.shapeFile = job.shape.get<std::string>();
    r.demo = job.demo;
    // One font setting serves both the galleries' labels and the text that is set as a shape.
    r.labelFont = job.font;
    r.textStyle.font = job.font;
    r.textStyle.size = job.size;
    r.textStyle.lineHeight = job.lineHeight;
    r.textStyle.align = job.align;
    r.tolerance = job.tolerance;
    r.svg = job.svg;
    r.sizing = job.sizing;
    // Must follow the line above, which replaces the whole of `sizing` and would wipe out the
    // canvas.
    r.sizing.canvas = job.canvas;
    r.settings = job.render;
    r.mapsDir = job.maps;
    r.output = job.output;
    r.compression = job.compression;
    r.backgroundFile = job.backgroundFile;
}

}  // namespace

// Problems with the path itself are reported before the name's ending is looked at.
std::string outputProblem(const std::string& path, const std::string& subject) {
    if (const std::string problem = outputPathProblem(path); !problem.empty()) {
        return subject + ": " + problem;
    }
    if (!isPngName(path)) {
        return subject + " '" + bevelhost::shortText(path) +
               "': bevel-render writes PNG only; name the file *.png, or - for standard output";
    }
    return {};
}

void defineOptions(CLI::App& app, RawOptions& raw) {
    app.description(
        "Renders the lit bevel of a shape into a PNG through the bevel library.\n"
        "Light, as raster editors give it: --angle counter-clockwise from the right\n"
        "(0 from the right, 90 from the top, 120 from the upper left), --altitude above\n"
        "the horizon (90 straight above).  Or in the library's own count: --azimuth\n"
        "clockwise from the left (0 from the left, 90 from the top, 135 from the upper\n"
        "right; azimuth = 180 - angle), --tilt from straight above (tilt = 90 - altitude).");
    // Kept only to link options that exclude each other. The keys are views of literals and of the
    // table's rows, which outlast this function.
    std::map<std::string_view, CLI::Option*> options;
    options["input"] =
        app.add_option("input", raw.input, "An SVG or JSON shape file, or - for standard input");
    for (const SettingRow& row : bevelhost::settingTable()) {
        if (!(row.sources & bevelhost::kCommandLine)) continue;
        std::string name = optionName(row);
        if (row.key == "output") name = "-o," + name;
        CLI::Option* option = nullptr;
        if (row.kind == ValueKind::Flag) {
            // CLI11 keeps a reference to the map's value until parsing. That is sound because a
            // std::map does not move its elements when others are added, but `raw` must outlive
            // the parse.
            option = app.add_flag(name, raw.flags[std::string(row.key)], helpText(row));
        } else {
            // Notes optionName(row) and not `name`, which for the output is "-o,--output" and
            // would never be found by given().
            option = app.add_option(name, raw.text[std::string(row.key)], helpText(row))
                         ->each(noteGiven(raw, optionName(row)));
            option->type_name(std::string(row.valueName));
            // Changes only what the help shows; raw.text stays empty until the user gives a value.
            if (!row.defaultValue.empty()) option->default_str(std::string(row.defaultValue));
        }
        options[row.key] = option;
    }
    // One source; and a picture is sized by its scale or by the size it fits.
    const std::vector<CLI::Option*> sources{options["input"], options["text"], options["shape"],
                                            options["demo"]};
    // The test leaves out the pair of an option with itself, which CLI11 refuses. Every key named
    // from here on must be a command-line row of the table, since operator[] would answer an
    // unknown one with a null pointer.
    for (CLI::Option* a : sources) {
        for (CLI::Option* b : sources) {
            if (a != b) a->excludes(b);
        }
    }
    options["band-gallery"]->excludes(options["gallery"]);
    options["gloss-gallery"]->excludes(options["gallery"], options["band-gallery"]);
    options["scale"]->excludes(options["width"], options["height"]);
    options["canvas"]->excludes(options["width"], options["height"]);
    app.set_version_flag("--version", std::string("bevel-render ") + BEVEL_RENDER_VERSION);
}

Request checkedRequest(const RawOptions& raw) {
    Request r;
    checkSource(raw, r);
    try {
        // checkedSettings writes the gallery fields into `r` itself and returns the rest as a job.
        // fillRequest leaves those fields and the source alone, so neither step undoes the other.
        fillRequest(checkedSettings(raw, r), r);
    } catch (const bevelhost::SettingsError& e) {
        // Rethrown as a UsageError so that main() exits with 2 and points to --help.
        throw UsageError{e.what()};
    }
    // Comes last because the output's path is known only once the job has been copied into `r`.
    if (const std::string problem = outputProblem(r.output, "--output"); !problem.empty()) {
        throw UsageError{problem};
    }
    return r;
}

}  // namespace bevelrender
