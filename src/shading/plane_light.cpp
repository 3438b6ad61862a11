#include "shading/plane_light.h"

#include <cmath>

#include "common/float_to_int.h"
#include "shading/intensity.h"

namespace bevel {

PlaneLight planeLightFor(float azimuthDegrees, float tiltDegrees) {
    const double ar = azimuthDegrees * kRadiansPerDegree;
    const double er = tiltDegrees * kRadiansPerDegree;
    const double sinE = std::sin(er);
    PlaneLight light;
    light.Lz = static_cast<float>(std::cos(er) * kPlaneLightScale);
    light.Ly = static_cast<float>(-std::sin(ar) * sinE * kPlaneLightScale);
    light.Lx = static_cast<float>(-std::cos(ar) * sinE * kPlaneLightScale);
    return light;
}

double planeLightAlong(const PlaneLight& light, double nx, double ny) {
    return nx * light.Lx + ny * light.Ly;
}

uint8_t forwardPlaneIntensity(const PlaneLight& light, double along) {
    return intensityForIndex(roundToInt32(along + light.Lz));
}

uint8_t reversePlaneIntensity(const PlaneLight& light, double along) {
    return intensityForIndex(roundToInt32(light.Lz - along));
}

}  // namespace bevel
