#include "shading/profile_shading.h"

#include "bevel.h"
#include "common/float_to_int.h"
#include "common/sine_cosine.h"

namespace bevel {

namespace {

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kUnitScale = 65536.0;

using tables::kProfileTable1, tables::kProfileTable2, tables::kProfileTable4,
    tables::kProfileTable5, tables::kProfileTable6, tables::kProfileTable7, tables::kProfileTable12,
    tables::kProfileTable14, tables::kSlopeTable12, tables::kSlopeTable14;

// Style 1 reaches horizontal normals at both ends, so its profile is scaled
// by 2^25 and shifted by 11 to keep every sum below 2^27.
constexpr ProfileStyle kArc = {.profile = kProfileTable1,
                               .aAtZero = -512,
                               .aStep = 1,
                               .shift = 11,
                               .sigma = kUnitScale,
                               .outerEnd = EndRule::HorizontalReverse,
                               .innerEnd = EndRule::HorizontalForward};
constexpr ProfileStyle kShallowArc = {.profile = kProfileTable2,
                                      .aAtZero = -512,
                                      .aStep = 1,
                                      .shift = 12,
                                      .sigma = kUnitScale * kSqrt2};
constexpr ProfileStyle kQuarterArcOut = {.profile = kProfileTable4,
                                         .aAtZero = 1024,
                                         .aStep = -1,
                                         .shift = 12,
                                         .sigma = kUnitScale,
                                         .outerEnd = EndRule::HorizontalForward};
constexpr ProfileStyle kShallowQuarterOut = {.profile = kProfileTable5,
                                             .aAtZero = 1024,
                                             .aStep = -1,
                                             .shift = 12,
                                             .sigma = 32768.0 * kSqrt2};
constexpr ProfileStyle kQuarterArcIn = {.profile = kProfileTable6,
                                        .aAtZero = 0,
                                        .aStep = 1,
                                        .shift = 12,
                                        .sigma = kUnitScale,
                                        .innerEnd = EndRule::HorizontalForward};
constexpr ProfileStyle kShallowQuarterIn = {
    .profile = kProfileTable7, .aAtZero = 0, .aStep = 1, .shift = 12, .sigma = 32768.0 * kSqrt2};
constexpr ProfileStyle kTripleArc = {
    .profile = kProfileTable12, .slope = kSlopeTable12, .shift = 12, .sigma = kUnitScale};
constexpr ProfileStyle kFiveArc = {
    .profile = kProfileTable14, .slope = kSlopeTable14, .shift = 12, .sigma = kUnitScale};

int32_t endIndex(const ProfileStyle& style, EndRule rule, int32_t a, int32_t t, int32_t k) {
    switch (rule) {
        case EndRule::HorizontalReverse:
            return wrapNeg32(k >> 2);  // shift first, then negate
        case EndRule::HorizontalForward:
            return k >> 2;
        case EndRule::Profile:
            break;
    }
    return wrapAdd32(wrapMul32(a, k), t) >> style.shift;
}

}  // namespace

const ProfileStyle& profileStyle(int32_t style) {
    switch (style) {
        case STYLE_SHALLOW_ARC:
            return kShallowArc;
        case STYLE_QUARTER_ARC_OUT:
            return kQuarterArcOut;
        case STYLE_SHALLOW_QUARTER_OUT:
            return kShallowQuarterOut;
        case STYLE_QUARTER_ARC_IN:
            return kQuarterArcIn;
        case STYLE_SHALLOW_QUARTER_IN:
            return kShallowQuarterIn;
        case STYLE_TRIPLE_ARC:
            return kTripleArc;
        case STYLE_FIVE_ARC:
            return kFiveArc;
        default:
            return kArc;
    }
}

void setUpProfileLight(const ProfileStyle& style, float azimuthDegrees, float tiltDegrees,
                       ProfileLight& light) {
    const SineCosine e = sineCosine(tiltDegrees * kRadiansPerDegree);
    light.c = static_cast<float>(e.cosine);
    const SineCosine a = sineCosine(azimuthDegrees * kRadiansPerDegree);
    light.Ky = static_cast<float>(-a.sine * e.sine * style.sigma);
    light.Kx = static_cast<float>(-a.cosine * e.sine * style.sigma);
    // The stored float c, not the unrounded cosine.  P[i] < 2^27, so the
    // product is exact in double and only the rounding to integer remains.
    const double c = light.c;
    for (int i = 0; i < kBandPositions; ++i) {
        light.normalTable[i] = roundToInt32(style.profile[i] * c);
    }
}

int32_t profileFacetFactor(const ProfileLight& light, double nx, double ny) {
    // Saturates like every conversion.  With a direction longer than about
    // 1.4 the index sums then leave 32 bits and wrap, as all the library's
    // integer arithmetic does; the index clamp keeps the lookups in the curve.
    return roundToInt32(nx * light.Kx + ny * light.Ky);
}

int32_t profileOuterIndex(const ProfileStyle& style, const int32_t* normalTable, int32_t k) {
    const int32_t a = style.slope ? style.slope[0] : style.aAtZero;
    return endIndex(style, style.outerEnd, a, normalTable[0], k);
}

int32_t profileInnerIndex(const ProfileStyle& style, const int32_t* normalTable, int32_t k) {
    // The linear A(q) of inner overshoot is taken at q = 1024, the inner line.
    const int32_t a =
        style.slope ? style.slope[kBandLast] : style.aAtZero + style.aStep * kBandPositions;
    return endIndex(style, style.innerEnd, a, normalTable[kBandLast], k);
}

}  // namespace bevel
