// The host's outline cleaning, which must stay linear in the points: a
// zigzag whose every tooth carries an out-and-back spike and a repeated
// point (each removal once took a pass over the whole contour), against a
// plain copy of the same points as the baseline in the same run.
#include <benchmark/benchmark.h>

#include "geometry/outline_cleaning.h"

namespace {

bevelhost::Contour spikyZigzag(int64_t points) {
    bevelhost::Contour c;
    const int64_t teeth = points / 4;
    for (int64_t i = 0; i < teeth; ++i) {
        const double x = static_cast<double>(i);
        c.push_back({x, 0.0});
        c.push_back({x + 0.5, 3.0});  // spike tip
        c.push_back({x, 0.0});        // back again
        c.push_back({x + 0.5, 1.0});  // the zigzag's tooth
    }
    c.push_back({static_cast<double>(teeth), 10.0});
    c.push_back({0.0, 10.0});
    return c;
}

void BM_CleanSpikyZigzag(benchmark::State& state) {
    const bevelhost::Contour contour = spikyZigzag(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(bevelhost::cleanedOutline(contour));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CleanSpikyZigzag)
    ->RangeMultiplier(8)
    ->Range(1 << 10, 1 << 19)
    ->Complexity(benchmark::oN);

void BM_CopyContour(benchmark::State& state) {
    const bevelhost::Contour contour = spikyZigzag(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(bevelhost::Contour(contour));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CopyContour)->RangeMultiplier(8)->Range(1 << 10, 1 << 19)->Complexity(benchmark::oN);

}  // namespace
