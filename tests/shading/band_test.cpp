/*
 * Checks band shading from the table up to drawn pixels. One list of expected runs per style
 * drives both the table test, which fills with fixed intensities, and the lighting test, which
 * derives the two intensities from a light and a facet direction. The last two tests then read a
 * filled table through the span compositor and through the public fill call, including positions
 * before 0 and past 1023.
 */
#include <gtest/gtest.h>

#include <vector>

#include "raster/span_compositor.h"
#include "raster/span_shaders.h"
#include "shading/band_shading.h"
#include "support/canvas.h"

using namespace bevel_test;

namespace {

// Both ends are inclusive, so {0, 169} covers 170 positions.
struct BandRun {
    int first, last;
    char band;  // 'r' reverse, 'f' forward, 'm' the fixed middle band
};

struct Layout {
    int style;
    std::vector<BandRun> runs;
};

const Layout kLayouts[] = {
    {STYLE_PLATEAU_BANDS, {{0, 340, 'r'}, {341, 682, 'm'}, {683, 1023, 'f'}}},
    {STYLE_BANDS_HALF, {{0, 511, 'r'}, {512, 1023, 'f'}}},
    {STYLE_BANDS_THIRD, {{0, 340, 'r'}, {341, 1023, 'f'}}},
    {STYLE_BANDS_TWO_THIRDS, {{0, 682, 'r'}, {683, 1023, 'f'}}},
    {STYLE_BANDS_FOUR, {{0, 255, 'r'}, {256, 511, 'f'}, {512, 767, 'r'}, {768, 1023, 'f'}}},
    {STYLE_BANDS_SIX,
     {{0, 169, 'r'},
      {170, 340, 'f'},
      {341, 511, 'r'},
      {512, 682, 'f'},
      {683, 853, 'r'},
      {854, 1023, 'f'}}},
};

TEST(BandTable, EachStyleHasItsExactRuns) {
    for (const Layout& layout : kLayouts) {
        bevel::BandTable table;
        bevel::fillBandTable(layout.style, 10, 240, table);
        // Counting the visited positions proves that the listed runs leave no gap: a layout that
        // skipped some would pass the value checks but miss 1024.
        int covered = 0;
        for (const BandRun& run : layout.runs) {
            const int expected = run.band == 'r' ? 10 : run.band == 'f' ? 240 : 128;
            for (int q = run.first; q <= run.last; ++q, ++covered)
                ASSERT_EQ(table[q], expected) << "style " << layout.style << " q " << q;
        }
        EXPECT_EQ(covered, 1024);
    }
}

// The forward value is what a plane facet gets from the same light and direction; the reverse
// value is for the opposite direction. Light from straight above has no sideways part, so both are
// 162.
TEST(BandLighting, WorkedLights) {
    struct Case {
        float azimuth, tilt;
        double nx, ny;
        int reverse, forward;
    } cases[] = {
        {0, 0, 1, 0, 162, 162},
        {180, 45, 1, 0, 0, 255},
        {135, 30, 0.6, -0.8, 87, 224},
    };
    for (const Case& c : cases) {
        const bevel::PlaneLight light = bevel::planeLightFor(c.azimuth, c.tilt);
        for (const Layout& layout : kLayouts) {
            bevel::BandTable table;
            bevel::lightBandFacet(light, layout.style, c.nx, c.ny, table);
            // Every layout begins with a reverse band and ends with a forward one, so the two end
            // entries show both intensities.
            EXPECT_EQ(table[0], c.reverse) << layout.style;
            EXPECT_EQ(table[1023], c.forward) << layout.style;
            // Style 3's middle band ignores the light.
            if (layout.style == STYLE_PLATEAU_BANDS) {
                EXPECT_EQ(table[500], 128);
            }
        }
    }
}

TEST(BandShading, OvershootsTakeTheTableEnds) {
    bevel::BandTable table;
    bevel::fillBandTable(STYLE_BANDS_FOUR, 33, 66, table);
    const bevel::BandShader shader{table};
    uint8_t pixels[8] = {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    // Positions carry 32 fraction bits, so this is one whole position.
    const int64_t one = int64_t{1} << 32;
    bevel::compositeSpan(pixels, 0, 1, -7 * one, 0, shader);
    bevel::compositeSpan(pixels, 1, 2, 3000 * one, 0, shader);
    EXPECT_EQ(pixels[3], 33);  // reverse, BandTable[0]
    EXPECT_EQ(pixels[7], 66);  // forward, BandTable[1023]
}

TEST(BandShading, StyleEightAcrossAFullBandThroughTheInterface) {
    // Rows 0 to 1023 hold positions 0 to 1023; the sloping bottom side lets
    // column 0 run on past the inner line (inner overshoot).
    Canvas canvas(1, 1100);
    ASSERT_EQ(canvas.bind(STYLE_BANDS_HALF, 180, 45), 0);
    ASSERT_EQ(fillQuad({0, 0, 16, 0, 16, 1024, 0, 1100}, 1, 0), 0);
    for (int y = 0; y < 1024; ++y) {
        ASSERT_EQ(canvas.word(0, y), y);
        ASSERT_EQ(canvas.intensity(0, y), y < 512 ? 0 : 255) << y;
    }
    for (int y = 1024; y < 1097; ++y) {
        ASSERT_EQ(canvas.word(0, y), 1023) << y;
        ASSERT_EQ(canvas.intensity(0, y), 255) << y;
    }
    // Column 0 is sampled at x = 0.5, where the sloping side lies at 1100 - 76 x 0.5 / 16 =
    // 1097.625. The centre of row 1098, at 1098.5, is below it.
    EXPECT_FALSE(canvas.written(0, 1098));
}

}  // namespace
