// Render settings decoded from a fuzz input's first bytes: small canvases,
// and bands, tolerances and light angles from the ordinary to the hostile.
#pragma once

#include <cstdint>
#include <limits>

#include "bevelhost/render.h"
#include "fuzz_data_reader.h"
#include "host_oracles.h"

namespace host_fuzz {

// Ordered comparisons with NaN are false, so a range check refuses it only when written to accept
// good values, as in !(x <= max).
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// The tolerance here is for flattening path data; the band's own tolerance sits in settings.band.
struct Scene {
    int width = 1, height = 1;
    bevelhost::RenderSettings settings;
    double tolerance = 0.1;
    bevelhost::FillRule fillRule = bevelhost::FillRule::NonZero;
};

// Bytes that chooseScene reads.
inline constexpr size_t kSceneBytes = 14;

// The order of the reads is the input format: moving one changes what stored inputs mean. There
// are fourteen choices, as many as kSceneBytes, and the SVG path target starts its text right
// after those bytes, so a new choice needs that constant raised too.
inline Scene chooseScene(bevel_fuzz::FuzzDataReader& in) {
    constexpr double kBands[] = {12.0, 0.001, 0.5,     1.0,     3.0,   6.0, 16.0, 40.0, 64.0,
                                 65.0, 1e4,   16384.0, 16385.0, 1e300, 0.0, -1.0, kNaN, kInf};
    constexpr double kTolerances[] = {0.1, 1e-9, 1e-3, 0.05, 1.0, 100.0, 1e300, 0.0, kNaN};
    constexpr float kAngles[] = {45.0f, 0.0f, 90.0f, 135.0f, 180.0f, 270.0f, 360.0f, -30.0f, 1e30f};
    Scene s;
    // Adding 1 to a value below 32 gives sides of 1 to 32, so the canvas is never empty.
    s.width = 1 + static_cast<int>(in.below(kMaxFuzzCanvasSide));
    s.height = 1 + static_cast<int>(in.below(kMaxFuzzCanvasSide));
    s.settings.band.width = in.pick(kBands);
    s.settings.band.sunken = in.oneIn(2);
    s.settings.style = static_cast<int>(in.below(15));
    s.settings.light.azimuthDegrees = in.pick(kAngles);
    s.settings.light.tiltDegrees = in.pick(kAngles);
    s.tolerance = in.pick(kTolerances);
    s.fillRule = in.oneIn(2) ? bevelhost::FillRule::EvenOdd : bevelhost::FillRule::NonZero;
    constexpr int kSamples[] = {1, 1, 2, 4};  // supersampling costs samples^2
    // The repeated 1 keeps half the entries at the cheapest setting, while 4 samples cost sixteen
    // times as much.
    s.settings.samples = in.pick(kSamples);
    constexpr bevelhost::BandJoin kJoins[] = {
        bevelhost::BandJoin::Miter, bevelhost::BandJoin::Round, bevelhost::BandJoin::Bevel};
    constexpr bevelhost::BandPlacement kPlacements[] = {
        bevelhost::BandPlacement::Inner, bevelhost::BandPlacement::Outer,
        bevelhost::BandPlacement::Emboss, bevelhost::BandPlacement::Pillow};
    // 0.5 and NaN fail the facet target's test for a valid band, while 1e300 is finite and passes.
    constexpr double kMiterLimits[] = {4.0, 1.0, 1.5, 10.0, 1e6, 1e300, 0.5, kNaN};
    constexpr double kJoinTolerances[] = {0.1, 1e-3, 1.0, 1e-300, 0.0, kInf};
    s.settings.band.join = in.pick(kJoins);
    s.settings.band.placement = in.pick(kPlacements);
    s.settings.band.miterLimit = in.pick(kMiterLimits);
    s.settings.band.tolerance = in.pick(kJoinTolerances);
    return s;
}

}  // namespace host_fuzz
