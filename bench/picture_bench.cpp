// Whole pictures through the host: the supersampled strips, shading and
// softening, one sample against several, so that a change to the strip loop
// is measured against the one-sample draw of the same run.
#include <benchmark/benchmark.h>

#include "bevelhost/demo_shapes.h"
#include "bevelhost/render.h"
#include "bevelhost/text.h"

namespace {

bevelhost::Placement star() {
    return bevelhost::placeWithMargin(*bevelhost::demoShape("star"), 8.0);
}

bevelhost::Placement text() {
    return bevelhost::placeWithMargin(bevelhost::textShape(bevelhost::kDefaultFont, "Bevel", 160.0),
                                      8.0);
}

void render(benchmark::State& state, const bevelhost::Placement& p,
            const bevelhost::RenderSettings& settings) {
    for (auto _ : state) {
        const bevelhost::Render r = bevelhost::renderShape(p.shape, p.width, p.height, settings);
        benchmark::DoNotOptimize(r.picture.rgba.data());
    }
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(p.width) * p.height,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void Star(benchmark::State& state) {
    bevelhost::RenderSettings s;
    s.samples = static_cast<int>(state.range(0));
    render(state, star(), s);
}
BENCHMARK(Star)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void TextArc(benchmark::State& state) {
    bevelhost::RenderSettings s;
    s.style = 1;
    s.band.width = 18.0;
    s.samples = static_cast<int>(state.range(0));
    render(state, text(), s);
}
BENCHMARK(TextArc)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void StarSoftened(benchmark::State& state) {
    bevelhost::RenderSettings s;
    s.softenPixels = static_cast<double>(state.range(0));
    render(state, star(), s);
}
BENCHMARK(StarSoftened)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
