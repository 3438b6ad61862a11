#include "bevelhost/face_level.h"

#include <cmath>

#include "bevelhost/numbers.h"

namespace bevelhost {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The library's degree-to-radian factor, so that both see the same angle.
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr int kFullIndex = 16383;  // the curve's first entry of 255

}  // namespace

uint8_t intensityCurveEntry(int index) {
    if (index <= 0) return 0;
    if (index >= kFullIndex) return 255;
    return integerFrom<uint8_t>(std::floor((256.0 / kPi) * std::acos(1.0 - index / 8191.5)));
}

uint8_t faceLevel(Light light) {
    const double tilt = static_cast<double>(light.tiltDegrees) * kRadiansPerDegree;
    const double index = std::nearbyint(16384.0 * std::cos(tilt));
    // Also false for a non-finite tilt, which lights nothing.
    if (!(index > 0.0)) return 0;
    return intensityCurveEntry(static_cast<int>(index));
}

}  // namespace bevelhost
