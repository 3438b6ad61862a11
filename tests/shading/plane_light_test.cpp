/*
 * Checks the light constants computed from azimuth and tilt, then the single intensity a plane
 * facet takes from them. The constants are compared exactly, as floats. The facet cases go through
 * the bound canvas and the public fill call, so they also cover what happens to directions that
 * are too long, zero or not a number.
 */
#include "shading/plane_light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/canvas.h"

using namespace bevel_test;

namespace {

TEST(PlaneLight, ConstantsOfTheWorkedLights) {
    const bevel::PlaneLight above = bevel::planeLightFor(0, 0);
    EXPECT_EQ(above.Lx, 0.0f);
    EXPECT_EQ(above.Ly, 0.0f);
    EXPECT_EQ(above.Lz, 11585.2373046875f);  // 8192 sqrt 2 as a float

    const bevel::PlaneLight west = bevel::planeLightFor(180, 45);
    EXPECT_EQ(west.Lx, 8192.0f);
    EXPECT_EQ(west.Lz, 8192.0f);

    // The full length is 11585.24. Lz is that times cos 30; Lx is 11585.24 x sin 30 x cos 45 =
    // 4096, and Ly has the same size with the opposite sign.
    const bevel::PlaneLight slanted = bevel::planeLightFor(135, 30);
    EXPECT_EQ(slanted.Lx, 4096.0f);
    EXPECT_EQ(slanted.Ly, -4096.0f);
    EXPECT_EQ(slanted.Lz, 10033.1103515625f);
    // 4096 x 0.6 + 4096 x 0.8 = 5734.4 along the direction, plus Lz.
    EXPECT_EQ(bevel::planeLightAlong(slanted, 0.6, -0.8) + slanted.Lz, 15767.5103515625);
}

struct PlaneCase {
    const char* name;
    float azimuth, tilt;
    double nx, ny;
    int intensity;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

const PlaneCase kPlaneCases[] = {
    {"from above, leaning +x", 0, 0, 1, 0, 162},
    {"from above, leaning -y", 0, 0, 0, -1, 162},
    {"from above, no direction", 0, 0, 0, 0, 162},
    {"along the normal", 180, 45, 1, 0, 255},
    {"grazing the back", 180, 45, -1, 0, 0},
    {"slanted", 135, 30, 0.6, -0.8, 224},
    {"from below", 0, 180, 1, 0, 0},
    // A direction longer than 1 runs past the curve's end: the last entry.
    {"long direction", 180, 45, 2, 0, 255},
    {"huge direction", 180, 45, 1e300, 0, 255},
    {"huge negative direction", 180, 45, -1e300, 0, 0},
    {"not a number", 180, 45, kNaN, 0, 0},
};

TEST(PlaneShading, OneIntensityPerFacetFromTheLight) {
    for (const PlaneCase& c : kPlaneCases) {
        // The quad covers all nine pixels, so each must show the facet's one intensity.
        Canvas canvas(3, 3);
        ASSERT_EQ(canvas.bind(STYLE_PLANE, c.azimuth, c.tilt), 0);
        ASSERT_EQ(fillQuad({0, 0, 3, 0, 3, 3, 0, 3}, c.nx, c.ny), 0) << c.name;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.intensity(x, y), c.intensity) << c.name;
    }
}

}  // namespace
