// What setting and restoring the floating-point state costs per call: the
// exported fill of a tiny facet (which does it) against the same fill through
// the internal entry point (which does not), and the scope alone.
#include <benchmark/benchmark.h>

#include "bevel.h"
#include "boundary/context.h"
#include "boundary/float_environment.h"
#include "target_bitmap.h"

namespace {

constexpr int32_t kPixel = 65536;
constexpr int kSize = 16;

// A two-pixel triangle: the smallest fill that still shades something.
constexpr BevelFixed16 kTinyTriangle[6] = {2 * kPixel, 2 * kPixel, 4 * kPixel,
                                           2 * kPixel, 2 * kPixel, 3 * kPixel};

// A bound target for the whole benchmark, with every word accepting.
class BoundTarget {
  public:
    explicit BoundTarget(int32_t style) : bitmap_(kSize, kSize) {
        bitmap_.fill(0xFFFFFFFFu);
        bitmap_.bind(style, 135.0f, 30.0f);
    }

  private:
    bench::TargetBitmap bitmap_;
};

void BM_ScopeAlone(benchmark::State& state) {
    for (auto _ : state) {
        const bevel::FloatEnvironmentScope scope;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScopeAlone);

void BM_TinyFillWithoutScope(benchmark::State& state) {
    const BoundTarget target(static_cast<int32_t>(state.range(0)));
    bevel::BevelContext& ctx = bevel::context();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bevel::fillFacet(ctx.target, ctx.style, ctx.light,
                                                  bevel::FacetShape::Triangle, kTinyTriangle, 0.6,
                                                  -0.8, ctx.fill));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TinyFillWithoutScope)->Arg(STYLE_PLANE)->Arg(STYLE_BANDS_HALF)->Arg(STYLE_ARC);

void BM_TinyFillExported(benchmark::State& state) {
    const BoundTarget target(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(BevelFillTriangle(kTinyTriangle, 0.6, -0.8));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TinyFillExported)->Arg(STYLE_PLANE)->Arg(STYLE_BANDS_HALF)->Arg(STYLE_ARC);

}  // namespace
