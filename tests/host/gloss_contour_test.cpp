// The gloss contour: the presets' curves, the point curves' text, the
// intensities it moves around the face level, and the pictures it makes.
#include "bevelhost/gloss_contour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "bevelhost/demo_shapes.h"
#include "bevelhost/error.h"
#include "bevelhost/render.h"
#include "bevelhost/settings.h"
#include "host_support.h"
#include "one_sample_picture.h"

namespace {

using bevelhost::GlossContour;
using bevelhost::parseGlossContour;

// Follows a gloss curve from its text to the finished picture. Curves come from preset names or
// point lists, are sampled with at(), turned by glossRemap into 256-entry tables, read from job
// settings, and last applied in whole renders. expectedPreset is the independent side: the preset
// test compares it with at() directly, and the picture fixture uses it to move a linear map's
// intensities before shading them. The host's picture and the fixture's model must then agree byte
// for byte.
constexpr double kPi = std::numbers::pi;

// The presets written another way than the host writes them.
double expectedPreset(const std::string& name, double t) {
    if (name == "linear") return t;
    // A quarter of the unit circle around (1, 0): steep at 0 and level at 1, with t = 0.5 giving
    // sqrt(0.75), about 0.866.
    if (name == "half-round") return std::sqrt(t * (2.0 - t));
    if (name == "cone") return t < 0.5 ? 2.0 * t : 2.0 - 2.0 * t;
    if (name == "inverted-cone") return t < 0.5 ? 1.0 - 2.0 * t : 2.0 * t - 1.0;
    // The sine's argument reaches 2.5 pi, so the square peaks where 2.5 t is 0.5, 1.5 or 2.5: at t
    // = 0.2, 0.6 and 1.
    if (name == "rings") return std::pow(std::sin(2.5 * kPi * t), 2);
    if (name == "double-ring") return std::pow(std::sin(1.5 * kPi * t), 2);
    // The subtracted term equals sin(4 pi t) / (4 pi), so the slope is 1 - cos(4 pi t): the curve
    // never falls, and it is level at t = 0, 0.5 and 1.
    if (name == "rolling-slope")
        return t - std::sin(2 * kPi * t) * std::cos(2 * kPi * t) / (2 * kPi);
    // FAIL() would return without a value, which a function returning double cannot do. The -1 is
    // below anything the formulas give for t from 0 to 1, so the caller's comparison fails too.
    ADD_FAILURE() << "no formula for " << name;
    return -1.0;
}

TEST(GlossContour, PresetsFollowTheirFormulas) {
    const auto names = bevelhost::glossPresetNames();
    // expectedPreset has seven formulas, one for each name. A new preset needs a formula there as
    // well as a new count here.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.front(), "linear");
    for (std::string_view name : names) {
        const GlossContour c = parseGlossContour(name);
        EXPECT_EQ(c.name(), name);
        // Besides the two ends, 0.5 is where both cones turn and 1/3 is the first crest of
        // double-ring.
        for (double t : {0.0, 0.1, 0.2, 0.25, 1.0 / 3.0, 0.5, 0.6, 0.8, 0.95, 1.0}) {
            EXPECT_NEAR(c.at(t), expectedPreset(std::string(name), t), 1e-12) << name << " " << t;
        }
    }
    // Where designers look for them: the rings' crests and troughs.
    const GlossContour rings = parseGlossContour("rings");
    for (double crest : {0.2, 0.6, 1.0}) EXPECT_NEAR(rings.at(crest), 1.0, 1e-12);
    for (double trough : {0.0, 0.4, 0.8}) EXPECT_NEAR(rings.at(trough), 0.0, 1e-12);
    EXPECT_TRUE(parseGlossContour("linear").isLinear());
    EXPECT_TRUE(GlossContour{}.isLinear());
    EXPECT_FALSE(parseGlossContour("cone").isLinear());
}

TEST(GlossContour, PointCurvesAreLinearBetweenTheirPointsAndFlatOutside) {
    // The text counts both axes from 0 to 255 while at() works from 0 to 1, hence the divisions.
    // In "10,20;200,100", x = 105 is halfway from 10 to 200, so y is 60, halfway from 20 to 100.
    const struct {
        const char* text;
        double t, want;
    } cases[] = {
        {"0,0;255,255", 0.5, 0.5},
        {"0,0; 128,255 ;255,0", 128.0 / 255.0, 1.0},  // spaces around numbers
        {"0,0;128,255;255,0", 64.0 / 255.0, 127.5 / 255.0},
        {"0,255;255,0", 0.25, 0.75},  // falling
        {"10,20;200,100", 0.0, 20.0 / 255.0},
        {"10,20;200,100", 1.0, 100.0 / 255.0},
        {"10,20;200,100", 105.0 / 255.0, 60.0 / 255.0},
        {"0,0;127.5,255;255,0", 0.5, 1.0},  // decimals
        {"0,0;1,255;2,0;255,0", 1.0 / 255.0, 1.0},
    };
    for (const auto& c : cases) {
        const GlossContour g = parseGlossContour(c.text);
        EXPECT_TRUE(g.name().empty()) << c.text;
        EXPECT_NEAR(g.at(c.t), c.want, 1e-12) << c.text << " at " << c.t;
    }
}

// The x values rise by 3, so 65 points end at 192 and only their number can be refused. With 5000
// points x passes 255 from the 87th on (86 * 3 = 258), and the count must still be the reason
// given.
std::string manyPoints(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? ";" : "") + std::to_string(i * 3) + ",7";
    return text;
}

TEST(GlossContour, RefusesWhatIsNeitherAPresetNorACurve) {
    EXPECT_NO_THROW(parseGlossContour(manyPoints(64)));
    // Messages number the points from 1, and an empty stretch beside a semicolon counts as a
    // point: "0,0;255,255;" fails at point 3. Equal x values are refused just as falling ones are.
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"", "no such preset"},
        {"ringz", "no such preset"},
        {"Linear", "no such preset"},
        {"0,0", "one point is no curve"},
        {"0,0;0,9", "point 2's x is not above the one before"},
        {"0,0;50,1;40,2", "point 3's x is not above the one before"},
        {"0,0;256,1", "point 2 is not two numbers 0 to 255"},
        {"-1,0;9,9", "point 1 is not two numbers 0 to 255"},
        {"0,0;9,nan", "point 2 is not two numbers 0 to 255"},
        {"0,0;9,inf", "point 2 is not two numbers 0 to 255"},
        {"1,2,3;4,5", "point 1 is not two numbers 0 to 255"},
        {"0,0;255", "point 2 has no comma"},
        {"0,0;;255,255", "point 2 has no comma"},
        {"0,0;255,255;", "point 3 has no comma"},
        {"0,0;a,b", "point 2 is not two numbers 0 to 255"},
        {manyPoints(65), "more than 64 points"},
        {manyPoints(5000), "more than 64 points"},
    };
    for (const auto& c : cases) {
        try {
            parseGlossContour(c.text);
            ADD_FAILURE() << "took " << c.text;
        } catch (const bevelhost::Error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.why), std::string::npos) << message;
            // Searching backwards from position 0 can match only at the start, so this tests the
            // message's prefix.
            EXPECT_EQ(message.rfind("must be a preset (linear, half-round,", 0), 0) << message;
            EXPECT_LT(message.size(), 260u) << "a long curve's text is cut";
        }
    }
}

TEST(GlossRemap, LinearGivesEveryIntensityBackAtEveryLevel) {
    // The counter is an int because a uint8_t would wrap to 0 before reaching 256 and the loop
    // would not end.
    for (int level = 0; level < 256; ++level) {
        const auto remap = bevelhost::glossRemap({}, static_cast<uint8_t>(level));
        for (int i = 0; i < 256; ++i) ASSERT_EQ(remap[i], i) << "level " << level;
    }
}

// Each side of the face level keeps its side, the level stays put, and the
// curve is taken over the room on each side.
TEST(GlossRemap, TakesTheCurveOnEachSideOfTheFaceLevel) {
    const GlossContour cone = parseGlossContour("cone");
    // This level leaves 100 steps above and 155 below. A distance from the level, divided by the
    // room on its side, is the curve's t; the curve's value times that room is the new distance.
    const auto remap = bevelhost::glossRemap(cone, 155);
    EXPECT_EQ(remap[155], 155);
    EXPECT_EQ(remap[205], 255);  // halfway up the 100 above: full light
    EXPECT_EQ(remap[255], 155);  // facing the light: back to the face level
    EXPECT_EQ(remap[180], 205);  // a quarter up: halfway
    // t = 78/155 is past the cone's peak, so the curve gives 2 - 156/155 = 154/155, and 154 steps
    // down from 155 leave 1.
    EXPECT_EQ(remap[77], 1);     // 78 of 155 down: just past halfway, 1 short of full shade
    EXPECT_EQ(remap[0], 155);
    EXPECT_EQ(remap[116], 77);  // 39 of 155 down: 78 of them
    for (std::string_view name : bevelhost::glossPresetNames()) {
        const GlossContour c = parseGlossContour(name);
        // At 0 and 255 one side of the level has no room at all, and at 1 and 254 it has a single
        // step.
        for (int level : {0, 1, 100, 194, 254, 255}) {
            const auto r = bevelhost::glossRemap(c, static_cast<uint8_t>(level));
            // The formula alone would not ensure this: inverted-cone is 1 at t = 0, so the level
            // has to be exempt from the curve.
            EXPECT_EQ(r[level], level) << name;
            for (int i = 0; i < 256; ++i) {
                if (i < level) {
                    EXPECT_LE(r[i], level) << name << " level " << level << " at " << i;
                } else {
                    EXPECT_GE(r[i], level) << name << " level " << level << " at " << i;
                }
            }
        }
    }
    // Inverted: the first step off the level goes nearly all the way.
    const auto inverted = bevelhost::glossRemap(parseGlossContour("inverted-cone"), 100);
    EXPECT_EQ(inverted[101], 253);  // 1 of 155 up: 153 of them
    EXPECT_EQ(inverted[99], 2);     // 1 of 100 down: 98 of them
}

TEST(GlossContour, IsASettingEverywhere) {
    const auto job = bevelhost::renderJobFromSettings({{"demo", "star"}, {"gloss", "rings"}});
    EXPECT_EQ(job.settings.gloss.name(), "rings");
    const auto curve =
        bevelhost::renderJobFromSettings({{"demo", "star"}, {"gloss", "0,0;255,128"}});
    EXPECT_NEAR(curve.settings.gloss.at(1.0), 128.0 / 255.0, 1e-12);
    EXPECT_TRUE(bevelhost::renderJobFromSettings({{"demo", "star"}}).settings.gloss.isLinear());
    // A value of the wrong type and a string that does not parse must both be reported under the
    // setting's name.
    for (const nlohmann::json& bad : {nlohmann::json(5), nlohmann::json("0,0")}) {
        try {
            bevelhost::renderJobFromSettings({{"demo", "star"}, {"gloss", bad}});
            ADD_FAILURE() << bad.dump();
        } catch (const bevelhost::Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("setting \"gloss\" must be a preset", 0), 0)
                << e.what();
        }
    }
}

// The picture at one sample per pixel, made independently: the one-sample
// map's band intensities moved through the curve as the test writes it,
// then shaded as if linear.
class GlossPicture : public ::testing::Test {
  protected:
    static constexpr int kSize = 96;
    const hosttest::Shape shape_{{hosttest::rectangle(8.25, 8.25, 79.5, 79.5)},
                                 bevelhost::FillRule::NonZero};

    // Both renders in the picture test take their settings from here, so they differ in nothing
    // but the gloss.
    bevelhost::RenderSettings settings(const GlossContour& gloss) const {
        bevelhost::RenderSettings s;
        s.style = 1;  // rounded: every intensity from the face level out
        s.band.width = 20.0;
        s.samples = 1;
        s.light = {120.0f, 35.0f};
        s.oneSampleMap = true;
        s.gloss = gloss;
        return s;
    }

    bevelhost::Image model(const bevelhost::BevelMap& map, const std::string& preset) const {
        // The linear settings supply only the light and the colours; the curve is applied by hand
        // below.
        const bevelhost::RenderSettings s = settings({});
        const int level = bevelhost::faceLevel(s.light);
        bevelhost::BevelMap moved = map;
        for (size_t i = 3; i < moved.bytes.size(); i += 4) {
            const int v = moved.bytes[i];
            // Without this, inverted-cone would ruin the face: t = 0 gives 1, the distance becomes
            // the whole level, and the face drops to 0.
            if (v == level) continue;
            const double room = v > level ? 255 - level : level;
            const double t = std::abs(v - level) / room;
            // The distance is rounded, not the resulting intensity, so halves go away from the
            // level on both sides. From level 100, a distance of 12.5 becomes 13 and gives 113 or
            // 87; rounding 87.5 itself would give 88.
            const double away = std::round(expectedPreset(preset, t) * room);
            moved.bytes[i] = static_cast<uint8_t>(v > level ? level + away : level - away);
        }
        return hosttest::oneSamplePicture(moved, bevelhost::computeCoverage(shape_, kSize, kSize),
                                          s.colours, static_cast<uint8_t>(level));
    }
};

TEST_F(GlossPicture, IsTheOneSampleMapMovedThroughTheCurve) {
    const bevelhost::Render linear =
        bevelhost::renderShape(shape_, kSize, kSize, settings(GlossContour{}));
    // Fatal, because the preset comparisons mean nothing unless the model's own shading already
    // matches the host's with no curve in play.
    ASSERT_EQ(linear.picture.rgba, model(linear.map, "linear").rgba);
    for (const char* preset : {"rings", "inverted-cone", "half-round"}) {
        const bevelhost::Render r =
            bevelhost::renderShape(shape_, kSize, kSize, settings(parseGlossContour(preset)));
        // The gloss must leave the returned map alone; model() relies on this when it applies the
        // curve to r.map, which would otherwise be moved twice.
        EXPECT_EQ(r.map.bytes, linear.map.bytes) << "the map is the library's, as lit";
        EXPECT_EQ(r.picture.rgba, model(r.map, preset).rgba) << preset;
        // The face and the outside are untouched; the band has changed.
        int changed = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const size_t at = (static_cast<size_t>(y) * kSize + x) * 4;
                const auto acrossBand = [](int v) {
                    // The square spans 8.25 to 87.75 and the band is 20 wide, so it reaches 28.25
                    // and 67.75. The ranges take in the pixels it touches, 8 to 28 and 67 to 87,
                    // and one more on either side.
                    return (v >= 7 && v < 30) || (v >= 66 && v < 89);
                };
                const bool inBand = acrossBand(x) || acrossBand(y);
                bool differs = false;
                for (int k = 0; k < 4; ++k)
                    differs |= r.picture.rgba[at + k] != linear.picture.rgba[at + k];
                if (!inBand) {
                    EXPECT_FALSE(differs) << preset << " at " << x << "," << y;
                }
                changed += differs;
            }
        }
        // The band covers about 79.5 * 79.5 - 39.5 * 39.5 = 4760 pixels, so a preset has to alter
        // a good share of them.
        EXPECT_GT(changed, 1000) << preset;
    }
}

}  // namespace
