// The light model of the plane group (style 0 and the band styles): the light
// vector scaled so that one facet's plane index is nx Lx + ny Ly + Lz.
#pragma once

#include <cstdint>

namespace bevel {

// Degrees to radians, as the double nearest pi / 180.
inline constexpr double kRadiansPerDegree = 0.017453292519943295;

// 8192 sqrt 2: a 45-degree plane's normal has components 1/sqrt 2, so this
// scale makes a unit light along the normal come out as index 16384.
inline constexpr double kPlaneLightScale = 11585.237502960395;

struct PlaneLight {
    float Lx, Ly, Lz;
};

// Light L = (-sin e cos a, -sin e sin a, cos e) in the target's x, y and up axes.
PlaneLight planeLightFor(float azimuthDegrees, float tiltDegrees);

// Horizontal part of the index of a facet leaning toward (nx, ny).
double planeLightAlong(const PlaneLight& light, double nx, double ny);

// Intensities of the forward plane (leaning toward +n) and the reverse plane.
uint8_t forwardPlaneIntensity(const PlaneLight& light, double along);
uint8_t reversePlaneIntensity(const PlaneLight& light, double along);

}  // namespace bevel
