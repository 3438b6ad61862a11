// Render settings as one JSON object, the form batches and bindings use.
//
// The keys are bevel-render's long option names and take the same values;
// setting_table.h defines each of them, its range or choices and its
// default.  The source is exactly one of "text", "demo" or "shape" ("shape"
// also takes SVG path data, SVG text, a list of contours, each a list of
// [x, y] points or a path-data string, one contour as a list of points, or
// a shape document {"contours": ...} inline); "canvas" also takes
// [width, height].  "output", "maps" and "compression" say how a batch
// writes its files and do not change the picture; a "background" naming a
// PNG file is read by the caller (RenderJob::backgroundFile).
//
// Every key is optional but the source; the defaults are bevel-render's.  A
// null value counts as absent.  Unknown keys are errors, so that a misspelt
// setting is never silently ignored.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bevelhost/error.h"
#include "bevelhost/job_settings.h"
#include "bevelhost/png_compression.h"
#include "bevelhost/render.h"
#include "bevelhost/setting_source.h"
#include "bevelhost/sizing.h"
#include "bevelhost/text.h"

namespace bevelhost {

// Everything needed for one picture, its shape already placed on its canvas.
struct RenderJob {
    Shape shape;
    int width = 0;
    int height = 0;
    RenderSettings settings;
    std::string output;
    std::string maps;
    std::string backgroundFile;  // a PNG to read into settings.background
    PngCompression compression = PngCompression::Fast;
};

// The table's defaults, for the rows `source` takes.
JobSettings defaultJobSettings(unsigned source);

struct SettingRow;    // setting_table.h
struct SettingInput;  // setting_table.h

// Checks the value by its row's kind and stores it.  Throws SettingsError.
void applySetting(const SettingRow& row, const SettingInput& input, JobSettings& settings);

// Throws SettingsError naming the key.  `source` is the one front end whose
// keys are taken (kBatch, kPython or kPage).
JobSettings readJobSettings(const nlohmann::json& settings, unsigned source = kBatch);

// Loads the font or shape file and places the shape.  Warnings about the
// source (what an SVG file holds that is not read, characters no font has)
// go into `warnings` when it is given.  Throws SettingsError
// for inline shape data that is wrong, Error for anything else (a font or file
// that cannot be read, a shape out of range).
RenderJob prepareJob(const JobSettings& settings, std::vector<std::string>* warnings = nullptr);

// readJobSettings, then prepareJob.
RenderJob renderJobFromSettings(const nlohmann::json& settings, unsigned source = kBatch);

// Settings as JSON text (a batch line, the page's request), bounded as it is
// parsed: one level deeper than a shape file, since the settings hold the
// shape, and a few more values, the settings themselves.  Throws Error
// ("settings: ...") beyond the bounds, SettingsError ("not JSON: ...", the
// text it quotes cut short) for text that is not JSON.
nlohmann::json parseSettingsText(std::string_view text);

// The keys that `source`'s JSON may hold, in the table's order.
std::vector<std::string_view> settingNames(unsigned source = kBatch);

}  // namespace bevelhost
