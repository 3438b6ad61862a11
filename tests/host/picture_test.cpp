// From bevel map to picture: coverage, the face level, shading and colours,
// styles by name, and text outlines.
#include <gtest/gtest.h>

#include "bevel.h"
#include "bevelhost/compose.h"
#include "bevelhost/demo_shapes.h"
#include "bevelhost/error.h"
#include "bevelhost/render.h"
#include "bevelhost/styles.h"
#include "bevelhost/text.h"
#include "host_support.h"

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

// The face takes the level of a facet that leans nowhere: with the light
// from straight above that is index 11585 of the intensity curve, 162, the
// level of every plane facet under that light.
TEST(FaceLevel, FollowsTheLibrarysPlaneLight) {
    EXPECT_EQ(bevelhost::faceLevel({0.0f, 0.0f}), 162);
    EXPECT_EQ(bevelhost::faceLevel({135.0f, 0.0f}), 162);
    EXPECT_EQ(bevelhost::faceLevel({0.0f, 90.0f}), 0);   // light along the face
    EXPECT_EQ(bevelhost::faceLevel({0.0f, 180.0f}), 0);  // from below
}

TEST(FaceLevel, PlaneBandUnderLightFromAboveLooksLikeTheFace) {
    const Shape s{{rectangle(4.25, 4.25, 40.0, 40.0)}, FillRule::NonZero};
    bevelhost::RenderSettings settings;
    settings.light = {0.0f, 0.0f};
    settings.band.width = 8.0;
    const bevelhost::Render r = bevelhost::renderShape(s, 48, 48, settings);
    const bevelhost::Rgb face = settings.colours.face;
    for (int y = 5; y < 44; ++y) {
        for (int x = 5; x < 44; ++x) {
            const uint8_t* px = &r.picture.rgba[(y * 48 + x) * 4];
            ASSERT_EQ(px[0], face.r);
            ASSERT_EQ(px[1], face.g);
            ASSERT_EQ(px[2], face.b);
            ASSERT_EQ(px[3], 255);
        }
    }
    EXPECT_EQ(r.picture.rgba[(2 * 48 + 2) * 4 + 3], 0);  // transparent outside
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
    bevelhost::Colours c;
    c.face = {100, 100, 100};
    c.highlight = {200, 250, 0};
    c.shadow = {0, 20, 40};
    const bevelhost::Image img = bevelhost::composePicture(map, cov, c, 100);
    const uint8_t want[4][3] = {{100, 100, 100}, {200, 250, 0}, {0, 20, 40}, {100, 100, 100}};
    for (int x = 0; x < 4; ++x) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(img.rgba[x * 4 + k], want[x][k]) << x << "," << k;
    }
    // Halfway between face level and 255: halfway to the highlight.
    map.bytes[3] = 178;  // (178 - 100) / 155 of the way
    const bevelhost::Image half = bevelhost::composePicture(map, cov, c, 100);
    EXPECT_EQ(half.rgba[0], 150);
    EXPECT_EQ(half.rgba[1], 175);
    EXPECT_EQ(half.rgba[2], 50);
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

TEST(Colours, ParsesHexAndRejectsTheRest) {
    const bevelhost::Rgb c = bevelhost::parseColour("#0a7Bff");
    EXPECT_EQ(c.r, 10);
    EXPECT_EQ(c.g, 123);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(bevelhost::parseColour("ffffff").g, 255);
    for (const char* bad : {"", "#fff", "red", "#12345g", "#1234567"}) {
        EXPECT_THROW(bevelhost::parseColour(bad), bevelhost::Error) << bad;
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
