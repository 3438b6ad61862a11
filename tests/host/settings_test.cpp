// The settings layer: one JSON object of bevel-render's option names into a
// render job, with an error naming the key for every wrong setting.
#include "bevelhost/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bevelhost/demo_shapes.h"
#include "bevelhost/setting_table.h"

namespace {

using bevelhost::renderJobFromSettings;
using bevelhost::SettingsError;
using nlohmann::json;

// One row pairs a settings value with a fragment looked for anywhere in the error text, so a row
// pins the key and the rule it broke but not the whole wording.
struct BadSettings {
    // Held as any JSON value, not just an object, since the first row passes an array to reach the
    // check of the top level.
    json settings;
    std::string message;  // part of the error
};

// Only SettingsError is caught in the loop. Another exception type leaves the test body, which
// fails the test and skips the rows after it.
TEST(Settings, WrongSettingsNameTheirKey) {
    // In these braces a list whose elements are all pairs starting with a string becomes a JSON
    // object, and other lists become arrays: {20000, 10} is an array, {{"demo", "moon"}} an
    // object. Empty arrays are spelt json::array() because bare empty braces do not make one.
    const std::vector<BadSettings> cases = {
        {json::array(), "must be an object"},
        {json::object(), "give one of"},
        {{{"demo", "star"}, {"text", "A"}}, "give one of"},
        {{{"demo", "star"}, {"colour", "#ffffff"}}, "unknown setting \"colour\""},
        {{{"demo", "moon"}}, "\"demo\" must be"},
        {{{"demo", "star"}, {"style", 15}}, "\"style\" must be a style"},
        {{{"demo", "star"}, {"style", "curvy"}}, "\"style\" must be a style"},
        {{{"demo", "star"}, {"style", 1.5}}, "\"style\" must be a style"},
        {{{"demo", "star"}, {"band", 0}}, "\"band\" must be above 0"},
        {{{"demo", "star"}, {"band", "12"}}, "\"band\" must be a finite number, not '12'"},
        {{{"demo", "star"}, {"tilt", NAN}}, "\"tilt\" must be a finite number"},
        {{{"demo", "star"}, {"azimuth", true}}, "\"azimuth\" must be a finite number, not true"},
        {{{"demo", "star"}, {"sunken", 1}}, "\"sunken\" must be true or false"},
        {{{"demo", "star"}, {"face", "reddish"}}, "\"face\": colour 'reddish'"},
        {{{"demo", "star"}, {"canvas", "10x"}}, "\"canvas\" must be"},
        {{{"demo", "star"}, {"canvas", {20000, 10}}}, "\"canvas\" must be"},
        {{{"demo", "star"}, {"canvas", {10.5, 10}}}, "\"canvas\" must be"},
        {{{"demo", "star"}, {"tolerance", -1}}, "\"tolerance\" must be above 0"},
        {{{"demo", "star"}, {"samples", 17}}, "\"samples\" must be 1 to 16"},
        {{{"demo", "star"}, {"samples", 2.5}}, "\"samples\" must be a whole number"},
        {{{"demo", "star"}, {"depth", -1}}, "\"depth\" must be 0 to 1000"},
        {{{"demo", "star"}, {"shadow-opacity", 120}}, "\"shadow-opacity\" must be 0 to 100"},
        {{{"demo", "star"}, {"highlight-mode", "dodge"}}, "\"highlight-mode\" must be"},
        {{{"demo", "star"}, {"background", "nope"}}, "\"background\": colour 'nope'"},
        {{{"demo", "star"}, {"compression", "max"}},
         "\"compression\" must be fast, default or best, not 'max'"},
        {{{"demo", "star"}, {"compression", 9}},
         "\"compression\" must be fast, default or best, not 9"},
        {{{"text", 5}}, "\"text\" must be a string"},
        {{{"shape", 5}}, "\"shape\" must be"},
        {{{"shape", "M 0 0 L 10 0 Q"}}, "setting \"shape\""},
        {{{"shape", {{0, 0}, {10, 0}}}}, "fewer than 3 points"},
        {{{"shape", {{"contours", json::array()}}}}, "\"contours\" must be a non-empty array"},
    };
    for (const BadSettings& c : cases) {
        try {
            // The returned job is dropped: coming back at all is the failure, reported on the next
            // line without ending the loop, so the remaining rows still run.
            renderJobFromSettings(c.settings);
            ADD_FAILURE() << c.settings.dump() << " was accepted";
        } catch (const SettingsError& e) {
            // dump() writes a number that is not finite as null, so the NAN row of "tilt" would
            // show up as null in this failure text.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.settings.dump() << ": " << e.what();
        }
    }
}

// Files that cannot be read are failures, not wrong settings.
TEST(Settings, UnreadableFilesAreNotSettingsErrors) {
    // A "shape" string can be path data or a file name. "Maps/shape.json" begins with the path
    // command M yet has to be taken as a file name, whereas "M 0 0 L 10 0 Q" in the test above is
    // a settings error. The font row gives a valid text, so that only the font can fail.
    for (const json& settings : {json{{"shape", "/no/such/shape.json"}},
                                 json{{"shape", "Maps/shape.json"}},  // not path data
                                 json{{"text", "A"}, {"font", "/no/such/font.ttf"}}}) {
        // Handlers are tried in the order written. SettingsError comes first so that it is
        // reported as the wrong kind of error even if the more general handler below would also
        // match it.
        try {
            renderJobFromSettings(settings);
            ADD_FAILURE() << settings.dump() << " was accepted";
        } catch (const SettingsError& e) {
            ADD_FAILURE() << settings.dump() << ": " << e.what();
        } catch (const bevelhost::Error& e) {
            // rfind with position 0 can match only at the very start, so this asks for a message
            // that begins with "cannot ", not one that merely contains it.
            EXPECT_EQ(std::string(e.what()).rfind("cannot ", 0), 0u) << e.what();
        }
    }
}

// Path data, a list of contours, one contour and a shape document all give
// the same triangle.
TEST(Settings, ShapeInlineInEveryForm) {
    const json triangle = {{10, 10}, {90, 10}, {50, 80}};
    // The second form is relative: from 10,10 the pairs after m are implied line steps, 80 0
    // leading to 90,10 and -40 70 to 50,80. The list of one contour uses json::array because
    // braces around a single json value can be read as a copy of it, which would repeat the
    // bare-contour form.
    const std::vector<json> forms = {"M 10 10 L 90 10 L 50 80 Z", "  m10,10 80 0 -40 70 z",
                                     json::array({triangle}), triangle,
                                     json{{"contours", {triangle}}, {"fill_rule", "evenodd"}}};
    for (const json& shape : forms) {
        const bevelhost::RenderJob job = renderJobFromSettings({{"shape", shape}});
        // The two size checks are ASSERTs because the lines below index contours[0] and its first
        // point, which must exist. A failure ends the test, so later forms are then not tried.
        ASSERT_EQ(job.shape.contours.size(), 1u) << shape.dump();
        ASSERT_EQ(job.shape.contours[0].size(), 3u) << shape.dump();
        // Fitted with the margin: the bounds move to (8, 8) and the canvas is 96 x 86.
        EXPECT_EQ(job.shape.contours[0][0].x, 8.0) << shape.dump();
        // The triangle spans 80 by 70, from 10 to 90 across and 10 to 80 down. A margin of 8 on
        // each side makes that 96 by 86.
        EXPECT_EQ(job.width, 96) << shape.dump();
        EXPECT_EQ(job.height, 86) << shape.dump();
    }
}

// The settings mix the JSON types a key may have: names, numbers, a boolean, colours with and
// without the leading #, and a null for "font", which counts as not given.
TEST(Settings, ValuesReachTheJob) {
    const bevelhost::RenderJob job = renderJobFromSettings({{"demo", "ring"},
                                                            {"style", "triple-arc"},
                                                            {"band", 7.5},
                                                            {"azimuth", 135},
                                                            {"tilt", 20},
                                                            {"sunken", true},
                                                            {"face", "#102030"},
                                                            {"highlight", "ffeedd"},
                                                            {"shadow", "#010203"},
                                                            {"canvas", "300x200"},
                                                            {"output", "ring.png"},
                                                            {"maps", "maps"},
                                                            {"font", nullptr}});
    // The style was given by name and arrives as its number; the last check of this test gives a
    // number directly.
    EXPECT_EQ(job.settings.style, 12);
    // 7.5 and the whole degrees below are exact in binary floating point, so plain equality holds
    // without a tolerance.
    EXPECT_EQ(job.settings.band.width, 7.5);
    EXPECT_TRUE(job.settings.band.sunken);
    EXPECT_EQ(job.settings.light.azimuthDegrees, 135.0f);
    EXPECT_EQ(job.settings.light.tiltDegrees, 20.0f);
    // Each colour is checked by a different channel: the green of #102030 is 0x20, the red of
    // ffeedd is 0xff and the blue of #010203 is 3.
    EXPECT_EQ(job.settings.colours.face.g, 0x20);
    EXPECT_EQ(job.settings.colours.highlight.r, 0xff);
    EXPECT_EQ(job.settings.colours.shadow.b, 3);
    EXPECT_EQ(job.width, 300);
    EXPECT_EQ(job.height, 200);
    EXPECT_EQ(job.output, "ring.png");
    EXPECT_EQ(job.maps, "maps");
    // "canvas" may also be a [width, height] array. The 20 is the second element, so this also
    // pins the order of the two.
    EXPECT_EQ(renderJobFromSettings({{"demo", "ring"}, {"canvas", {30, 20}}}).height, 20);
    EXPECT_EQ(renderJobFromSettings({{"demo", "ring"}, {"style", 3}}).settings.style, 3);
}

TEST(Settings, NamesListEveryKeyOnce) {
    const std::vector<std::string_view> names = bevelhost::settingNames();
    // The names are string views, so the count compares text, not pointers. A missing key counts 0
    // and a doubled one 2, and both fail. Names outside the two lists are not looked at, so a new
    // key is covered only once it is added to one of them.
    for (const char* key :
         {"text", "font", "size", "demo", "shape", "style", "band", "azimuth", "tilt", "sunken",
          "face", "highlight", "shadow", "canvas", "tolerance", "output", "maps"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), key), 1) << key;
    }
    for (const char* key : {"samples", "depth", "soften", "highlight-opacity", "highlight-mode",
                            "shadow-opacity", "shadow-mode", "background", "zoom", "compression"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), key), 1) << key;
    }
}

}  // namespace

// The designers' light counts from the right and from the horizon: the
// checks are the directions both counts name, exact in whole degrees.
TEST(Settings, AngleAndAltitudeAreTheLibrarysLightCountedTheOtherWay) {
    // The expected pairs follow azimuth = 180 - angle and tilt = 90 - altitude: angle 45 gives
    // 135, angle -90 gives 270, and altitude 75 gives 15. The count that a row leaves out stays at
    // 60.
    const struct {
        const char* key;
        double value;
        float azimuth, tilt;  // the library's, where the other stays its default
    } cases[] = {
        {"angle", 180, 0.0f, 60.0f},    // from the left
        {"angle", 90, 90.0f, 60.0f},    // from the top
        {"angle", 0, 180.0f, 60.0f},    // from the right
        {"angle", 45, 135.0f, 60.0f},   // the upper right
        {"angle", 120, 60.0f, 60.0f},   // the default, the upper left
        {"angle", -90, 270.0f, 60.0f},  // from the bottom
        {"altitude", 30, 60.0f, 60.0f}, {"altitude", 90, 60.0f, 0.0f},  // straight above
        {"altitude", 0, 60.0f, 90.0f},                                  // at the horizon
        {"altitude", 75, 60.0f, 15.0f},
    };
    for (const auto& c : cases) {
        const bevelhost::JobSettings job =
            bevelhost::readJobSettings({{"demo", "star"}, {c.key, c.value}});
        EXPECT_EQ(job.render.light.azimuthDegrees, c.azimuth) << c.key << " " << c.value;
        EXPECT_EQ(job.render.light.tiltDegrees, c.tilt) << c.key << " " << c.value;
    }
    // Ties the default light to the designers' counts: angle 120 and altitude 30 must convert to
    // exactly the azimuth and tilt that the table starts from.
    const bevelhost::Light light = bevelhost::defaultJobSettings(bevelhost::kBatch).render.light;
    EXPECT_EQ(light.azimuthDegrees, bevelhost::azimuthOfAngle(120.0));
    EXPECT_EQ(light.tiltDegrees, bevelhost::tiltOfAltitude(30.0));
}

// A valid shape written inline needs neither a file nor a font, so in the test below only the pair
// of light settings can cause an error.
constexpr const char* kSquare = "M 0 0 H 10 V 10 H 0 Z";

// Both counts of one quantity are refused by every JSON front end, also
// where the two agree; one of each pair goes with the other of the other.
TEST(Settings, BothFormsOfTheLightAreRefused) {
    // Angle 120 and azimuth 60 name the same direction, as 180 - 120 = 60, and are still refused.
    // Altitude 30 means tilt 60, so the second row disagrees with its tilt of 10. The refusal
    // depends on both keys being present, not on their values.
    const struct {
        json settings;
        std::string message;  // empty: taken
    } cases[] = {
        {{{"shape", kSquare}, {"angle", 120}, {"azimuth", 60}},
         "setting \"angle\" and setting \"azimuth\" give the same light two ways; give one of "
         "them"},
        {{{"shape", kSquare}, {"altitude", 30}, {"tilt", 10}},
         "setting \"altitude\" and setting \"tilt\" give the same light two ways; give one of "
         "them"},
        {{{"shape", kSquare}, {"angle", 120}, {"tilt", 10}}, ""},
        {{{"shape", kSquare}, {"azimuth", 20}, {"altitude", 10}}, ""},
        {{{"shape", kSquare}, {"angle", 120}, {"azimuth", nullptr}}, ""},  // null: absent
    };
    // The command line is left out here, because its message names the options as --angle and
    // --azimuth instead of as settings.
    for (unsigned source : {bevelhost::kBatch, bevelhost::kPython, bevelhost::kPage}) {
        for (const auto& c : cases) {
            try {
                bevelhost::readJobSettings(c.settings, source);
                // Reached only when nothing was thrown, which is right just for rows with an empty
                // message. A taken row that throws fails in the handler instead, where the whole
                // text must match, not a part of it.
                EXPECT_EQ(c.message, "") << c.settings.dump();
            } catch (const SettingsError& e) {
                EXPECT_EQ(e.what(), c.message) << c.settings.dump();
            }
        }
    }
}

// The table's defaults are the ones the host's own structures start from,
// which the library calls and the galleries use directly.
TEST(Settings, TableDefaultsAreTheStructuresDefaults) {
    // One side is built from the setting table, the other by default construction of the
    // structures. A default changed in only one of the two places fails here, and a new field
    // needs its own line below to be covered.
    const bevelhost::JobSettings job = bevelhost::defaultJobSettings(bevelhost::kBatch);
    const bevelhost::RenderSettings r;
    const bevelhost::Sizing sizing;
    EXPECT_EQ(job.render.style, r.style);
    EXPECT_EQ(job.render.light.azimuthDegrees, r.light.azimuthDegrees);
    EXPECT_EQ(job.render.light.tiltDegrees, r.light.tiltDegrees);
    EXPECT_EQ(job.render.band.width, r.band.width);
    EXPECT_EQ(job.render.band.sunken, r.band.sunken);
    EXPECT_EQ(job.render.band.placement, r.band.placement);
    EXPECT_EQ(job.render.band.join, r.band.join);
    EXPECT_EQ(job.render.band.miterLimit, r.band.miterLimit);
    EXPECT_EQ(job.render.band.tolerance, r.band.tolerance);
    EXPECT_EQ(job.tolerance, bevelhost::kDefaultTolerance);
    // Compares alpha as well as the three colour channels, so a default that differs only in its
    // opacity is caught too.
    const auto sameColour = [](bevelhost::Rgb a, bevelhost::Rgb b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    EXPECT_TRUE(sameColour(job.render.colours.face, r.colours.face));
    EXPECT_TRUE(sameColour(job.render.colours.highlight, r.colours.highlight));
    EXPECT_TRUE(sameColour(job.render.colours.shadow, r.colours.shadow));
    EXPECT_EQ(job.render.colours.highlightOpacity, r.colours.highlightOpacity);
    EXPECT_EQ(job.render.colours.shadowOpacity, r.colours.shadowOpacity);
    EXPECT_EQ(job.render.colours.highlightMode, r.colours.highlightMode);
    EXPECT_EQ(job.render.colours.shadowMode, r.colours.shadowMode);
    EXPECT_EQ(job.render.samples, r.samples);
    EXPECT_EQ(job.render.depthPercent, r.depthPercent);
    EXPECT_EQ(job.render.softenPixels, r.softenPixels);
    EXPECT_EQ(job.render.zoom, r.zoom);
    EXPECT_EQ(job.render.background.kind, r.background.kind);
    EXPECT_EQ(job.sizing.scale, sizing.scale);
    EXPECT_EQ(job.sizing.margin, sizing.margin);
    EXPECT_EQ(job.size, bevelhost::JobSettings{}.size);
    EXPECT_EQ(job.font, bevelhost::kDefaultFont);
    EXPECT_EQ(job.output, "");  // a batch line names its own
}

// Every choice of a row is one its applier knows, and a row's default
// passes its own check.
TEST(Settings, EveryRowTakesItsChoicesAndDefault) {
    for (const bevelhost::SettingRow& row : bevelhost::settingTable()) {
        // Gathers everything the row itself offers as valid text. An empty default adds nothing,
        // so a row without choices, aliases or a default is passed over.
        std::vector<std::string> values;
        for (std::string_view c : row.choices) values.emplace_back(c);
        for (std::string_view c : row.aliases) values.emplace_back(c);
        if (!row.defaultValue.empty()) values.emplace_back(row.defaultValue);
        for (const std::string& v : values) {
            // Each value goes in as a JSON string, numeric defaults included, because the table
            // holds them as text.
            const json value = v;
            // A fresh job for each value, so that no applier can lean on what an earlier one has
            // set.
            bevelhost::JobSettings job;
            // Check and apply run in the order a setting takes, the applier receiving the checked
            // value and not the raw text. A row without an applier is only checked.
            EXPECT_NO_THROW({
                const bevelhost::CheckedValue checked =
                    bevelhost::checkSetting(row, {value, true, std::string(row.key)});
                if (row.apply) row.apply(checked, job);
            }) << row.key
               << " " << v;
            // Demo names are also looked up as shapes, so a name listed as a choice with no shape
            // behind it fails here.
            if (row.key == "demo") {
                EXPECT_TRUE(bevelhost::demoShape(v)) << v;
            }
        }
    }
}
