/*
 * Scales the light direction once, then lights each facet direction in two steps: planeLightAlong
 * gives the horizontal part, and the two intensity functions add it to or subtract it from Lz
 * before the clamped curve lookup.
 */
#include "shading/plane_light.h"

#include "common/float_to_int.h"
#include "common/sine_cosine.h"
#include "shading/intensity.h"

namespace bevel {

PlaneLight planeLightFor(float azimuthDegrees, float tiltDegrees) {
    const SineCosine a = sineCosine(azimuthDegrees * kRadiansPerDegree);
    const SineCosine e = sineCosine(tiltDegrees * kRadiansPerDegree);
    PlaneLight light;
    light.Lz = static_cast<float>(e.cosine * kPlaneLightScale);
    light.Ly = static_cast<float>(-a.sine * e.sine * kPlaneLightScale);
    light.Lx = static_cast<float>(-a.cosine * e.sine * kPlaneLightScale);
    return light;
}

double planeLightAlong(const PlaneLight& light, double nx, double ny) {
    return nx * light.Lx + ny * light.Ly;
}

uint8_t forwardPlaneIntensity(const PlaneLight& light, double along) {
    return intensityForIndex(roundToInt32(along + light.Lz));
}

// The opposite lean only flips the horizontal part's sign: with Lz and along both 8192, forward
// gets index 16384 and reverse 0.
uint8_t reversePlaneIntensity(const PlaneLight& light, double along) {
    return intensityForIndex(roundToInt32(light.Lz - along));
}

}  // namespace bevel
