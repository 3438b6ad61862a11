// What the light set-up costs with the library's own sine and cosine against
// the C library's, which the set-up used before, in the same run: the sine
// and cosine of one argument, the plane group's light constants, and a whole
// BevelSetTarget for a plane and a profile style.  Ordinary angles (a few
// hundred degrees) and huge ones (1e30 degrees and beyond), where the
// argument reduction does the most work.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bevel.h"
#include "common/sine_cosine.h"
#include "shading/plane_light.h"

namespace {

constexpr int kAngleCount = 64;

struct Angles {
    float value[kAngleCount];
};

Angles ordinaryAngles() {
    Angles a;
    for (int i = 0; i < kAngleCount; ++i) a.value[i] = -180.0f + 8.7f * static_cast<float>(i);
    return a;
}

Angles hugeAngles() {
    Angles a;
    for (int i = 0; i < kAngleCount; ++i)
        a.value[i] = 1e30f * (1.0f + 0.61f * static_cast<float>(i));
    return a;
}

const Angles& anglesFor(const benchmark::State& state) {
    static const Angles kOrdinary = ordinaryAngles();
    static const Angles kHuge = hugeAngles();
    return state.range(0) == 0 ? kOrdinary : kHuge;
}

// The plane group's light constants exactly as the set-up computed them
// with the C library's functions.
bevel::PlaneLight planeLightWithLibm(float azimuthDegrees, float tiltDegrees) {
    const double ar = azimuthDegrees * bevel::kRadiansPerDegree;
    const double er = tiltDegrees * bevel::kRadiansPerDegree;
    const double sinE = std::sin(er);
    bevel::PlaneLight light;
    light.Lz = static_cast<float>(std::cos(er) * bevel::kPlaneLightScale);
    light.Ly = static_cast<float>(-std::sin(ar) * sinE * bevel::kPlaneLightScale);
    light.Lx = static_cast<float>(-std::cos(ar) * sinE * bevel::kPlaneLightScale);
    return light;
}

void BM_SineCosineOwn(benchmark::State& state) {
    const Angles& angles = anglesFor(state);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bevel::sineCosine(angles.value[i] * bevel::kRadiansPerDegree));
        i = (i + 1) % kAngleCount;
    }
}
BENCHMARK(BM_SineCosineOwn)->ArgName("huge")->Arg(0)->Arg(1);

void BM_SineCosineLibm(benchmark::State& state) {
    const Angles& angles = anglesFor(state);
    int i = 0;
    for (auto _ : state) {
        const double x = angles.value[i] * bevel::kRadiansPerDegree;
        benchmark::DoNotOptimize(std::sin(x));
        benchmark::DoNotOptimize(std::cos(x));
        i = (i + 1) % kAngleCount;
    }
}
BENCHMARK(BM_SineCosineLibm)->ArgName("huge")->Arg(0)->Arg(1);

void BM_PlaneLightOwn(benchmark::State& state) {
    const Angles& angles = anglesFor(state);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            bevel::planeLightFor(angles.value[i], angles.value[kAngleCount - 1 - i]));
        i = (i + 1) % kAngleCount;
    }
}
BENCHMARK(BM_PlaneLightOwn)->ArgName("huge")->Arg(0)->Arg(1);

void BM_PlaneLightLibm(benchmark::State& state) {
    const Angles& angles = anglesFor(state);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            planeLightWithLibm(angles.value[i], angles.value[kAngleCount - 1 - i]));
        i = (i + 1) % kAngleCount;
    }
}
BENCHMARK(BM_PlaneLightLibm)->ArgName("huge")->Arg(0)->Arg(1);

// The whole exported set-up, for style 0 (plane light only) and style 1
// (profile light and its 1024-entry normal table).
void BM_SetTarget(benchmark::State& state) {
    static uint32_t pixels[16 * 16];
    BevelBitmapInfoHeader header{};
    header.biSize = sizeof header;
    header.biWidth = 16;
    header.biHeight = 16;
    header.biPlanes = 1;
    header.biBitCount = 32;
    const Angles& angles = anglesFor(state);
    const int32_t style = static_cast<int32_t>(state.range(1));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BevelSetTarget(&header, pixels, style, angles.value[i],
                                                angles.value[kAngleCount - 1 - i]));
        i = (i + 1) % kAngleCount;
    }
}
BENCHMARK(BM_SetTarget)
    ->ArgNames({"huge", "style"})
    ->ArgsProduct({{0, 1}, {STYLE_PLANE, STYLE_ARC}});

}  // namespace
