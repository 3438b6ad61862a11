// From bevel map to picture: coverage, the face level, shading and colours,
// styles by name, and text outlines.
#include <gtest/gtest.h>

#include "bevel.h"
#include "bevelhost/background.h"
#include "bevelhost/demo_shapes.h"
#include "bevelhost/error.h"
#include "bevelhost/image.h"
#include "bevelhost/library_target.h"
#include "bevelhost/render.h"
#include "bevelhost/styles.h"
#include "bevelhost/text.h"
#include "host_support.h"
#include "normal_colours.h"
#include "one_sample_picture.h"
#include "picture/finish.h"
#include "picture/shade_table.h"
#include "picture/shaded_pixels.h"
#include "picture/soften.h"

namespace {

using namespace hosttest;
using bevelhost::FillRule;

TEST(Coverage, CentresAndAntialiasedEdges) {
    // x from 2.5 to 6.25, y from 1 to 3.
    const Shape s{{rectangle(2.5, 1.0, 3.75, 2.0)}, FillRule::NonZero};
    const bevelhost::Coverage cov = bevelhost::computeCoverage(s, 8, 5);
    const auto at = [&](const std::vector<uint8_t>& v, int x, int y) { return v[y * 8 + x]; };
    // Centre 2.5 lies on the left edge and counts as inside; 6.5 is outside.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(at(cov.inside, x, 1), x >= 2 && x <= 5) << x;
    EXPECT_EQ(at(cov.inside, 3, 0), 0);
    EXPECT_EQ(at(cov.inside, 3, 3), 0);
    EXPECT_EQ(at(cov.alpha, 3, 1), 255);
    EXPECT_EQ(at(cov.alpha, 2, 1), 128);  // half of the pixel
    EXPECT_EQ(at(cov.alpha, 6, 2), 64);   // a quarter
    EXPECT_EQ(at(cov.alpha, 7, 2), 0);
}

TEST(Coverage, FillRules) {
    Shape s{{rectangle(0.25, 0.25, 9.0, 9.0), rectangle(3.25, 3.25, 3.0, 3.0)}, FillRule::NonZero};
    EXPECT_EQ(bevelhost::computeCoverage(s, 10, 10).inside[4 * 10 + 4], 1);
    s.fillRule = FillRule::EvenOdd;
    EXPECT_EQ(bevelhost::computeCoverage(s, 10, 10).inside[4 * 10 + 4], 0);
    s.contours[1] = reversed(s.contours[1]);
    s.fillRule = FillRule::NonZero;
    EXPECT_EQ(bevelhost::computeCoverage(s, 10, 10).inside[4 * 10 + 4], 0);
}

// Entries of the library's curve at the first index of some intensities.
TEST(FaceLevel, CurveEntriesFollowTheRule) {
    const struct {
        int index;
        uint8_t entry;
    } cases[] = {{-5, 0},      {0, 0},       {1, 1},       {3, 2},       {2399, 63},   {2400, 64},
                 {8191, 127},  {8192, 128},  {11511, 161}, {11512, 162}, {13984, 192}, {16381, 254},
                 {16382, 254}, {16383, 255}, {16511, 255}, {20000, 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(bevelhost::intensityCurveEntry(c.index), c.entry) << c.index;
    }
}

// A flat surface under light tilted by e has cosine cos e, whatever the
// azimuth: index 16384 cos e of the curve.
TEST(FaceLevel, IsTheCurveAtTheCosineOfTheTilt) {
    const struct {
        float tilt;
        uint8_t level;
    } cases[] = {{0.0f, 255}, {30.0f, 194}, {45.0f, 162}, {60.0f, 128},
                 {89.9f, 6},  {90.0f, 0},   {120.0f, 0},  {180.0f, 0}};
    for (const auto& c : cases) {
        for (float azimuth : {0.0f, 45.0f, 210.0f}) {
            EXPECT_EQ(bevelhost::faceLevel({azimuth, c.tilt}), c.level) << c.tilt << " " << azimuth;
        }
    }
}

// The library's own plane, (nx, ny, 1) / sqrt 2, leaning straight away from
// a light of tilt e + 45 makes the angle e with it: the library then lights
// it as a flat surface under tilt e.  An independent check of the level.
TEST(FaceLevel, MatchesTheLibrarysPlaneTurnedToTheSameAngle) {
    for (float tilt : {10.0f, 30.0f, 45.0f, 60.0f, 75.0f}) {
        uint8_t pixel[4] = {0xFF, 0xFF, 0, 0};
        {
            bevelhost::LibraryTarget target(1, 1, pixel, STYLE_PLANE, {0.0f, tilt + 45.0f});
            bevelhost::FixedFacet square{
                bevelhost::Facet::Kind::Quad, {0, 0, 65536, 0, 65536, 65536, 0, 65536}, -1.0, 0.0};
            target.fill(square);
        }
        EXPECT_EQ(bevelhost::faceLevel({0.0f, tilt}), pixel[3]) << tilt;
    }
}

// Light from the left at tilt 45: the left band faces the light (255), the
// right band looks away from it (0), and the top and bottom bands, leaning
// across the light, are darker (128) than the face (162).
TEST(FaceLevel, BandsAcrossTheLightAreDarkerThanTheFace) {
    const Shape s{{rectangle(4.25, 4.25, 40.0, 40.0)}, FillRule::NonZero};
    bevelhost::RenderSettings settings;
    settings.light = {0.0f, 45.0f};
    settings.colours = hosttest::normalColours();
    settings.band.width = 8.0;
    settings.samples = 1;
    const bevelhost::Render r = bevelhost::renderShape(s, 48, 48, settings);
    const auto at = [&](int x, int y) { return &r.picture.rgba[(y * 48 + x) * 4]; };
    const bevelhost::Colours c = settings.colours;
    const struct {
        int x, y;
        bevelhost::Rgb want;
    } bands[] = {{24, 24, c.face}, {7, 24, c.highlight}, {41, 24, c.shadow}};
    for (const auto& b : bands) {
        EXPECT_EQ(at(b.x, b.y)[0], b.want.r) << b.x;
        EXPECT_EQ(at(b.x, b.y)[1], b.want.g) << b.x;
        EXPECT_EQ(at(b.x, b.y)[2], b.want.b) << b.x;
    }
    for (int y : {7, 41}) {
        EXPECT_LT(at(24, y)[0], c.face.r);
        EXPECT_LT(at(24, y)[1], c.face.g);
        EXPECT_LT(at(24, y)[2], c.face.b);
        EXPECT_GT(at(24, y)[2], c.shadow.b + 100);
    }
}

TEST(Compose, ShadesAboveTowardHighlightAndBelowTowardShadow) {
    const Shape s{{rectangle(0.0, 0.0, 4.0, 1.0)}, FillRule::NonZero};
    const bevelhost::Coverage cov = bevelhost::computeCoverage(s, 4, 1);
    bevelhost::BevelMap map = bevelhost::blankMap(cov);
    const uint8_t intensities[4] = {100, 255, 0, 50};
    for (int x = 0; x < 3; ++x) {
        map.bytes[x * 4] = 10;  // written by the band
        map.bytes[x * 4 + 1] = 0;
        map.bytes[x * 4 + 3] = intensities[x];
    }
    map.bytes[3 * 4 + 3] = intensities[3];  // unwritten: the face
    bevelhost::Colours c = hosttest::normalColours();
    c.face = {100, 100, 100};
    c.highlight = {200, 250, 0};
    c.shadow = {0, 20, 40};
    const bevelhost::Image img = hosttest::oneSamplePicture(map, cov, c, 100);
    const uint8_t want[4][3] = {{100, 100, 100}, {200, 250, 0}, {0, 20, 40}, {100, 100, 100}};
    for (int x = 0; x < 4; ++x) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(img.rgba[x * 4 + k], want[x][k]) << x << "," << k;
    }
    // Halfway between face level and 255: halfway to the highlight.
    map.bytes[3] = 178;  // (178 - 100) / 155 of the way
    const bevelhost::Image half = hosttest::oneSamplePicture(map, cov, c, 100);
    EXPECT_EQ(half.rgba[0], 150);
    EXPECT_EQ(half.rgba[1], 175);
    EXPECT_EQ(half.rgba[2], 50);
}

// Full light (255 above a level of 128) in each blend mode, with the face
// (100, 150, 200) under the highlight (200, 100, 0).
TEST(Compose, BlendModesAndOpacity) {
    const struct {
        bevelhost::BlendMode mode;
        double opacity;
        uint8_t want[3];
    } cases[] = {
        {bevelhost::BlendMode::Normal, 1.0, {200, 100, 0}},
        {bevelhost::BlendMode::Normal, 0.5, {150, 125, 100}},
        {bevelhost::BlendMode::Screen, 1.0, {222, 191, 200}},
        {bevelhost::BlendMode::Multiply, 1.0, {78, 59, 0}},
        {bevelhost::BlendMode::Overlay, 1.0, {157, 127, 145}},
        {bevelhost::BlendMode::Screen, 0.0, {100, 150, 200}},
    };
    for (const auto& c : cases) {
        bevelhost::Colours colours;
        colours.face = {100, 150, 200};
        colours.highlight = {200, 100, 0};
        colours.highlightMode = c.mode;
        colours.highlightOpacity = c.opacity;
        // The shadow takes the same layer below the level.
        colours.shadow = colours.highlight;
        colours.shadowMode = c.mode;
        colours.shadowOpacity = c.opacity;
        const bevelhost::ShadeTable table(colours, 128);
        for (uint8_t intensity : {uint8_t{255}, uint8_t{0}}) {
            const bevelhost::Rgb got = table[intensity];
            EXPECT_EQ(got.r, c.want[0]) << static_cast<int>(c.mode) << " " << c.opacity;
            EXPECT_EQ(got.g, c.want[1]) << static_cast<int>(c.mode) << " " << c.opacity;
            EXPECT_EQ(got.b, c.want[2]) << static_cast<int>(c.mode) << " " << c.opacity;
        }
    }
    EXPECT_EQ(bevelhost::parseBlendMode("overlay"), bevelhost::BlendMode::Overlay);
    EXPECT_FALSE(bevelhost::parseBlendMode("Overlay").has_value());
}

// Depth scales the departure from the face level: none at 0, twice at 200
// (clamped at the full highlight and shadow).
TEST(Compose, DepthScalesTheShading) {
    bevelhost::Colours c = hosttest::normalColours();
    c.face = {100, 100, 100};
    c.highlight = {200, 200, 200};
    c.shadow = {0, 0, 0};
    const bevelhost::ShadeTable flat(c, 100, 0.0), deep(c, 100, 2.0), plain(c, 100, 1.0);
    for (int i : {0, 50, 100, 177, 255}) {
        EXPECT_EQ(flat[static_cast<uint8_t>(i)].r, 100) << i;
    }
    EXPECT_EQ(plain[50].r, 50);
    EXPECT_EQ(deep[50].r, 0);
    EXPECT_EQ(deep[75].r, 50);
    EXPECT_EQ(deep[255].r, 200);
    EXPECT_EQ(plain[255].r, 200);
}

TEST(Compose, BackgroundColourOrRepeatedPicture) {
    bevelhost::Image picture{2, 1, {10, 20, 30, 255, 200, 100, 0, 128}};
    bevelhost::Image none = picture;
    bevelhost::layOver(none, {});
    EXPECT_EQ(none.rgba, picture.rgba);

    bevelhost::Background colour;
    colour.kind = bevelhost::Background::Kind::Colour;
    colour.colour = {0, 0, 255};
    bevelhost::Image over = picture;
    bevelhost::layOver(over, colour);
    EXPECT_EQ(over.rgba, (std::vector<uint8_t>{10, 20, 30, 255, 100, 50, 127, 255}));

    // A one-pixel picture repeats; its transparency stays where the picture is clear.
    bevelhost::Background image;
    image.kind = bevelhost::Background::Kind::Picture;
    image.picture = {1, 1, {0, 255, 0, 0}};
    bevelhost::Image clear{2, 1, {0, 0, 0, 0, 9, 9, 9, 255}};
    bevelhost::layOver(clear, image);
    EXPECT_EQ(clear.rgba, (std::vector<uint8_t>{0, 0, 0, 0, 9, 9, 9, 255}));
    image.picture.rgba[3] = 255;
    bevelhost::layOver(clear, image);
    EXPECT_EQ(clear.rgba, (std::vector<uint8_t>{0, 255, 0, 255, 9, 9, 9, 255}));
}

// Soften blurs the shading among the shape's pixels only: pixels without a
// colour of their own neither change nor pull their neighbours toward them.
TEST(Compose, SoftenStaysWithinTheShape) {
    bevelhost::ShadedPixels pixels(12, 1);
    for (int x = 0; x < 12; ++x) {
        pixels.colour[static_cast<size_t>(x)] =
            x < 4 ? bevelhost::Rgb{250, 250, 250} : bevelhost::Rgb{50, 50, 50};
        pixels.own[static_cast<size_t>(x)] = x < 8;
    }
    bevelhost::soften(pixels, 2.0);
    const auto red = [&](int x) { return pixels.colour[static_cast<size_t>(x)].r; };
    EXPECT_GT(red(0), red(3));  // the step is rounded
    EXPECT_GT(red(3), 150);
    EXPECT_LT(red(4), 150);
    EXPECT_GT(red(4), red(7));
    for (int x = 0; x + 1 < 8; ++x) EXPECT_GE(red(x), red(x + 1)) << x;
    EXPECT_EQ(red(7), 50);   // far from the step, beside pixels that weigh nothing
    EXPECT_EQ(red(10), 50);  // not a pixel of the shape: untouched
}

TEST(LibraryErrors, HaveTextNamingTheCode) {
    const struct {
        int32_t code;
        const char* name;
    } cases[] = {{BEVEL_ERR_BAD_BITMAP, "BEVEL_ERR_BAD_BITMAP"},
                 {BEVEL_ERR_NULL_POINTER, "BEVEL_ERR_NULL_POINTER"},
                 {BEVEL_ERR_UNPAIRED_EDGE, "BEVEL_ERR_UNPAIRED_EDGE"},
                 {BEVEL_ERR_NOT_SET_UP, "BEVEL_ERR_NOT_SET_UP"},
                 {BEVEL_OK, "BEVEL_OK"},
                 {7, "unknown error code 7"}};
    for (const auto& c : cases) {
        EXPECT_NE(bevelhost::libraryErrorText(c.code).find(c.name), std::string::npos) << c.code;
    }
}

TEST(Styles, NamesAndNumbersMatchTheLibrary) {
    const struct {
        const char* name;
        int style;
    } cases[] = {{"plane", STYLE_PLANE},
                 {"arc", STYLE_ARC},
                 {"shallow-arc", STYLE_SHALLOW_ARC},
                 {"plateau-bands", STYLE_PLATEAU_BANDS},
                 {"quarter-arc-out", STYLE_QUARTER_ARC_OUT},
                 {"shallow-quarter-out", STYLE_SHALLOW_QUARTER_OUT},
                 {"quarter-arc-in", STYLE_QUARTER_ARC_IN},
                 {"shallow-quarter-in", STYLE_SHALLOW_QUARTER_IN},
                 {"bands-half", STYLE_BANDS_HALF},
                 {"bands-third", STYLE_BANDS_THIRD},
                 {"bands-two-thirds", STYLE_BANDS_TWO_THIRDS},
                 {"bands-four", STYLE_BANDS_FOUR},
                 {"triple-arc", STYLE_TRIPLE_ARC},
                 {"bands-six", STYLE_BANDS_SIX},
                 {"five-arc", STYLE_FIVE_ARC}};
    for (const auto& c : cases) {
        EXPECT_EQ(bevelhost::parseStyle(c.name), c.style);
        EXPECT_EQ(bevelhost::styleName(c.style), c.name);
        EXPECT_EQ(bevelhost::parseStyle(std::to_string(c.style)), c.style);
    }
    for (const char* bad : {"15", "-1", "Arc", "shallow_arc", "", "1x"}) {
        EXPECT_FALSE(bevelhost::parseStyle(bad).has_value()) << bad;
    }
}

TEST(Text, GlyphOutlinesWithHoles) {
    // "O" has an outer contour and a hole; "l" one contour.
    const Shape text = bevelhost::textShape(bevelhost::kDefaultFont, "lO", 100.0);
    ASSERT_EQ(text.contours.size(), 3u);
    EXPECT_EQ(bevelhost::orientedBoundary(text).size(), 3u);
    const bevelhost::Bounds b = bevelhost::boundsOf(text);
    EXPECT_NEAR(b.maxY, 0.0, 1.5);    // sits on the baseline (y down)
    EXPECT_NEAR(b.minY, -74.0, 4.0);  // cap height of DejaVu Sans Bold, about 0.73 em
    // The hole of the O is not filled.
    const double holeX = (b.minX + b.maxX) / 2.0 + 15.0;
    EXPECT_FALSE(bevelhost::isFilled(text, {holeX, -37.0}));
}

TEST(Text, ReportsAMissingFontAndBadText) {
    try {
        bevelhost::textShape("/no/such/font.ttf", "A", 40.0);
        FAIL();
    } catch (const bevelhost::Error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot load font '/no/such/font.ttf'"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_THROW(bevelhost::textShape(bevelhost::kDefaultFont, "\xff", 40.0), bevelhost::Error);
    EXPECT_THROW(bevelhost::textShape(bevelhost::kDefaultFont, "A", 0.0), bevelhost::Error);
}

TEST(DemoShapes, AllThreeExist) {
    for (const char* name : {"star", "ring", "rounded-rect"}) {
        const auto s = bevelhost::demoShape(name);
        ASSERT_TRUE(s.has_value()) << name;
        EXPECT_FALSE(bevelhost::orientedBoundary(*s).empty()) << name;
    }
    EXPECT_EQ(bevelhost::orientedBoundary(*bevelhost::demoShape("ring")).size(), 2u);
    EXPECT_FALSE(bevelhost::demoShape("hexagon").has_value());
}

}  // namespace
