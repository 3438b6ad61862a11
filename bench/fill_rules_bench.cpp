// The host's geometry on a grid of many small squares: resolving the fill
// rule and cutting the band should take time about linear in the number of
// contours (the complexity fit printed at the end says how close).
//   build/default/bench/fill_rules_bench
#include <benchmark/benchmark.h>

#include "bevelhost/facets.h"

namespace {

// side x side squares of 6 pixels on a pitch of 10.
bevelhost::Shape grid(int side, bevelhost::FillRule rule) {
    bevelhost::Shape s{{}, rule};
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            const double x = 8.25 + 10.0 * i, y = 8.25 + 10.0 * j;
            s.contours.push_back({{x, y}, {x + 6.0, y}, {x + 6.0, y + 6.0}, {x, y + 6.0}});
        }
    }
    return s;
}

void gridBand(benchmark::State& state, bevelhost::FillRule rule) {
    const int side = static_cast<int>(state.range(0));
    const bevelhost::Shape shape = grid(side, rule);
    const bevelhost::BandOptions band{2.0, false};
    for (auto _ : state) benchmark::DoNotOptimize(bevelhost::buildBandFacets(shape, band));
    state.SetComplexityN(static_cast<int64_t>(side) * side);
    state.counters["contours"] = static_cast<double>(side) * side;
}

void BM_GridNonZero(benchmark::State& state) { gridBand(state, bevelhost::FillRule::NonZero); }
void BM_GridEvenOdd(benchmark::State& state) { gridBand(state, bevelhost::FillRule::EvenOdd); }

// 2 500, 10 000 and 22 500 squares.
BENCHMARK(BM_GridNonZero)->Arg(50)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_GridEvenOdd)->Arg(50)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
