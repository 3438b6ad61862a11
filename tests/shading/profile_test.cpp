/*
 * Checks the curved profile styles in three stages. A light scales a style's profile into a normal
 * table and yields a factor K for each facet direction; table and factor together give an index
 * for a position inside the band or for either overshoot; the index gives the intensity. Most
 * tests pick lights that switch one part off, so that an error can be traced to the table or to
 * the factor. The rendering tests repeat chosen cases through the public interface.
 */
#include <gtest/gtest.h>

#include "bevel.h"
#include "raster/span_compositor.h"
#include "raster/span_shaders.h"
#include "shading/profile_shading.h"
#include "support/canvas.h"
#include "tables/tables.h"

namespace {

using bevel::ProfileLight;
using bevel::profileStyle;

ProfileLight lightFor(int style, float azimuth, float tilt) {
    ProfileLight light{};
    bevel::setUpProfileLight(profileStyle(style), azimuth, tilt, light);
    return light;
}

// Tilt 0 has cosine 1 and sine 0: the table is the profile unscaled, and the facet's direction no
// longer matters, so its factor is 0.
TEST(ProfileLight, FromStraightAboveTheNormalTableIsTheProfile) {
    for (int style : {1, 2, 4, 5, 6, 7, 12, 14}) {
        const ProfileLight light = lightFor(style, 0, 0);
        EXPECT_EQ(light.c, 1.0f);
        EXPECT_EQ(light.Kx, 0.0f);
        EXPECT_EQ(light.Ky, 0.0f);
        EXPECT_EQ(bevel::profileFacetFactor(light, 0.6, -0.8), 0);
        for (int q = 0; q < 1024; ++q)
            ASSERT_EQ(light.normalTable[q], profileStyle(style).profile[q]);
    }
}

TEST(ProfileLight, HalfHeightLightHalvesTheTableTiesToEven) {
    const ProfileLight light = lightFor(STYLE_ARC, 0, 60);
    EXPECT_EQ(light.c, 0.5f);
    EXPECT_EQ(light.normalTable[3], 1813524);  // 3627049 / 2, tie to even
    EXPECT_EQ(light.normalTable[512], 16777216);
}

// At tilt 90 only the factor is left. The expected values are 65536 times 1, the square root of 2
// (92682) or its inverse (46341), depending on the style.
TEST(ProfileLight, FacetFactorFromTheHorizonIsSigma) {
    struct Case {
        int style, k;
    } cases[] = {{1, 65536},  {4, 65536}, {6, 65536}, {12, 65536},
                 {14, 65536}, {2, 92682}, {5, 46341}, {7, 46341}};
    for (const Case& c : cases) {
        const ProfileLight light = lightFor(c.style, 180, 90);
        // The cosine of a rounded 90 degrees need not be exactly zero, so it is bounded here; the
        // table entries must still round to 0.
        EXPECT_LT(light.c, 1e-16f);
        for (int q = 0; q < 1024; ++q) ASSERT_EQ(light.normalTable[q], 0) << c.style;
        EXPECT_EQ(bevel::profileFacetFactor(light, 1, 0), c.k) << c.style;
    }
}

// Inside is a position from 0 to 1023, Outer lies before 0 and Inner past 1023. Failure messages
// print the number: 0, 1 or 2 in this order.
enum class Where { Inside, Outer, Inner };

// q counts only for Inside; the overshoot rows carry 0 there because their index does not depend
// on a position.
struct IndexCase {
    int style;
    float azimuth, tilt;
    Where where;
    int q;
    int index;  // before the clamp of negatives to 0
};

// Light from straight above (K = 0, T = P), from the horizon (T = 0, K =
// sigma) and at 45 degrees, for a facet leaning toward +x.
const IndexCase kIndexCases[] = {
    {1, 0, 0, Where::Inside, 512, 16384},
    {1, 0, 0, Where::Inside, 0, 0},
    {1, 0, 0, Where::Outer, 0, 0},
    {1, 0, 0, Where::Inner, 0, 0},
    {2, 0, 0, Where::Inside, 0, 11585},
    {5, 0, 0, Where::Inside, 0, 11585},
    {12, 0, 0, Where::Inside, 0, 11585},
    {14, 0, 0, Where::Inside, 0, 11585},
    {6, 0, 0, Where::Inside, 0, 16384},
    {6, 0, 0, Where::Inside, 1023, 723},
    {4, 0, 0, Where::Inner, 0, 16383},
    {1, 180, 90, Where::Inside, 1023, 16352},
    {1, 180, 90, Where::Inner, 0, 16384},
    {1, 180, 90, Where::Outer, 0, -16384},
    {2, 180, 90, Where::Inside, 1023, 11562},
    {2, 180, 90, Where::Outer, 0, -11586},
    {2, 180, 90, Where::Inner, 0, 11585},
    {4, 180, 90, Where::Inside, 0, 16384},
    {4, 180, 90, Where::Outer, 0, 16384},
    {4, 180, 90, Where::Inner, 0, 0},
    {5, 180, 90, Where::Inside, 0, 11585},
    {5, 180, 90, Where::Outer, 0, 11585},
    {5, 180, 90, Where::Inner, 0, 0},
    {6, 180, 90, Where::Inside, 512, 8192},
    {6, 180, 90, Where::Outer, 0, 0},
    {6, 180, 90, Where::Inner, 0, 16384},
    {7, 180, 90, Where::Inside, 1023, 11573},
    {7, 180, 90, Where::Outer, 0, 0},
    {7, 180, 90, Where::Inner, 0, 11585},
    {12, 180, 90, Where::Inside, 0, -11568},
    {12, 180, 90, Where::Inside, 409, 11552},
    {12, 180, 90, Where::Outer, 0, -11568},
    {12, 180, 90, Where::Inner, 0, 11536},
    {14, 180, 90, Where::Inside, 256, 11584},
    {14, 180, 90, Where::Outer, 0, -11584},
    {14, 180, 90, Where::Inner, 0, 11488},
    {12, 180, 45, Where::Inner, 0, 16388},
};

TEST(ProfileShading, InsideAndOvershootIndexes) {
    for (const IndexCase& c : kIndexCases) {
        const bevel::ProfileStyle& style = profileStyle(c.style);
        const ProfileLight light = lightFor(c.style, c.azimuth, c.tilt);
        const int32_t k = bevel::profileFacetFactor(light, 1, 0);
        const int32_t index =
            c.where == Where::Inside  ? bevel::profileInsideIndex(style, light.normalTable, k, c.q)
            : c.where == Where::Outer ? bevel::profileOuterIndex(style, light.normalTable, k)
                                      : bevel::profileInnerIndex(style, light.normalTable, k);
        EXPECT_EQ(index, c.index) << "style " << c.style << " light " << c.azimuth << "/" << c.tilt
                                  << " where " << static_cast<int>(c.where) << " q " << c.q;
    }
}

TEST(ProfileShading, ArcOuterOvershootShiftsBeforeNegating) {
    const ProfileLight light = lightFor(STYLE_ARC, 0, 0);
    // With a zero table entry, -5 >> 2 is -2 and negating gives 2. Negating first would give 5 >>
    // 2 = 1. In the same way 5 gives -1 here and not -2.
    EXPECT_EQ(bevel::profileOuterIndex(profileStyle(STYLE_ARC), light.normalTable, -5), 2);
    EXPECT_EQ(bevel::profileOuterIndex(profileStyle(STYLE_ARC), light.normalTable, 5), -1);
}

// Through the interface: a quad whose rows hold positions 0 to 1023, with
// the bottom side sloping on past the inner line.
class ProfileRender : public testing::Test {
  protected:
    bevel_test::Canvas canvas{1, 1100};
    // The canvas is not cleared between calls, so checks after a second call need its facet to
    // replace the intensities of the first. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    void render(int style, float azimuth, float tilt) {
        ASSERT_EQ(canvas.bind(style, azimuth, tilt), 0);
        ASSERT_EQ(bevel_test::fillQuad({0, 0, 16, 0, 16, 1024, 0, 1100}, 1, 0), 0);
    }
};

TEST_F(ProfileRender, WorkedIntensities) {
    render(STYLE_ARC, 0, 0);
    EXPECT_EQ(canvas.intensity(0, 512), 255);
    EXPECT_EQ(canvas.intensity(0, 0), 0);
    render(STYLE_QUARTER_ARC_IN, 0, 0);
    EXPECT_EQ(canvas.intensity(0, 0), 255);
    EXPECT_EQ(canvas.intensity(0, 1023), 34);
    // These four have index 11585 at position 0, the same as a plane facet lit from straight
    // above, hence the same 162.
    for (int style : {2, 5, 12, 14}) {
        render(style, 0, 0);
        EXPECT_EQ(canvas.intensity(0, 0), 162) << style;
    }
    render(STYLE_ARC, 180, 90);
    // Index 16352, only 32 short of the curve's end, already drops to 248.
    EXPECT_EQ(canvas.intensity(0, 1023), 248);
    EXPECT_EQ(canvas.intensity(0, 1050), 255);  // inner overshoot
    render(STYLE_QUARTER_ARC_OUT, 0, 0);
    EXPECT_EQ(canvas.intensity(0, 1050), 255);  // index 16383
    render(STYLE_TRIPLE_ARC, 180, 45);
    EXPECT_EQ(canvas.intensity(0, 1050), 255);  // index 16388, past 16384
}

// At tilt 180 the cosine is -1, which turns the profile negative, and negative indexes are clamped
// to 0. The rows checked include the inner overshoot.
TEST_F(ProfileRender, LightFromBelowLeavesEverythingDark) {
    for (int style : {1, 2, 4, 5, 6, 7, 12, 14}) {
        render(style, 0, 180);
        for (int y = 0; y < 1097; ++y) ASSERT_EQ(canvas.intensity(0, y), 0) << style << " " << y;
    }
}

TEST(ProfileShading, OvershootIsTheSameNearAndFarPastTheEnd) {
    const ProfileLight light = lightFor(STYLE_SHALLOW_ARC, 135, 30);
    const bevel::ProfileStyle& style = profileStyle(STYLE_SHALLOW_ARC);
    const int32_t k = bevel::profileFacetFactor(light, 0.6, -0.8);
    // Both overshoot intensities are worked out once for the facet, before any span is drawn, so
    // the distance past the end cannot change them.
    const bevel::ProfileShader shader{
        &style, light.normalTable, k,
        bevel::intensityForIndex(bevel::profileOuterIndex(style, light.normalTable, k)),
        bevel::intensityForIndex(bevel::profileInnerIndex(style, light.normalTable, k))};
    const int64_t one = int64_t{1} << 32;
    uint8_t pixels[16] = {};
    // Position words of 65535 let each one-pixel span below draw.
    for (int i = 0; i < 4; ++i) pixels[i * 4] = pixels[i * 4 + 1] = 0xFF;
    // Half a position before 0 is already outer overshoot, and 1024 is the first position of the
    // inner one.
    bevel::compositeSpan(pixels, 0, 1, -one / 2, 0, shader);
    bevel::compositeSpan(pixels, 1, 2, -100000 * one, 0, shader);
    bevel::compositeSpan(pixels, 2, 3, 1024 * one, 0, shader);
    bevel::compositeSpan(pixels, 3, 4, 100000 * one, 0, shader);
    EXPECT_EQ(pixels[3], pixels[7]);
    EXPECT_EQ(pixels[11], pixels[15]);
    // Without this, four pixels left at 0 would satisfy the two equalities.
    EXPECT_NE(pixels[3], pixels[11]);
}

}  // namespace
