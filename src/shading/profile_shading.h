// Profile styles: curved cross-sections whose normal turns with the position.
//
// Index at position q: (A(q) K + T[q]) >> shift, in wrapping 32-bit
// arithmetic.  T is the profile scaled by the light's vertical part (once per
// set-up), K the light's horizontal part along the facet (once per facet) and
// A(q) the profile's horizontal slope coefficient.
#pragma once

#include <cstdint>

#include "common/position32.h"
#include "common/wrapping.h"
#include "shading/plane_light.h"
#include "tables/tables.h"

namespace bevel {

// How a band end beyond which a pixel overshoots is lit.
enum class EndRule : uint8_t {
    Profile,            // the profile's own end: (A K + T) >> shift
    HorizontalReverse,  // normal horizontal toward -n: -(K >> 2)
    HorizontalForward,  // normal horizontal toward +n: K >> 2
};

struct ProfileStyle {
    const int32_t* profile;          // ProfileTable, z(q) scaled by 2^(shift + 14)
    const int32_t* slope = nullptr;  // SlopeTable giving A(q), or null for the linear A
    int32_t aAtZero = 0;             // linear A(q) = aAtZero + aStep q
    int32_t aStep = 0;
    int shift;
    double sigma;  // light scale: A(q) sigma / 2^shift = 16384 h(q)
    EndRule outerEnd = EndRule::Profile;
    EndRule innerEnd = EndRule::Profile;
};

// The descriptor of a profile style (1, 2, 4, 5, 6, 7, 12 or 14).
const ProfileStyle& profileStyle(int32_t style);

struct ProfileLight {
    float Kx, Ky, c;
    int32_t normalTable[kBandPositions];
};

void setUpProfileLight(const ProfileStyle& style, float azimuthDegrees, float tiltDegrees,
                       ProfileLight& light);

// The facet factor K for direction (nx, ny).
int32_t profileFacetFactor(const ProfileLight& light, double nx, double ny);

// The lighting index of the facet at position q (inside the band), before
// the clamp to the curve.
inline int32_t profileInsideIndex(const ProfileStyle& style, const int32_t* normalTable, int32_t k,
                                  int32_t q) {
    const int32_t a = style.slope ? style.slope[q] : style.aAtZero + style.aStep * q;
    return wrapAdd32(wrapMul32(a, k), normalTable[q]) >> style.shift;
}

// Indexes of the overshoot classes, the same for every pixel of one facet.
int32_t profileOuterIndex(const ProfileStyle& style, const int32_t* normalTable, int32_t k);
int32_t profileInnerIndex(const ProfileStyle& style, const int32_t* normalTable, int32_t k);

}  // namespace bevel
