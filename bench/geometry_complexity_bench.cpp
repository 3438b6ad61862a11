// The fill rules (and the nesting of an even-odd part) on the classes of
// outline that once took time superlinear in their points: zigzags, gears,
// many near-parallel edges, many small contours, spirals, rows of glyph-like
// rings, squares piled over each other; and a wide band's regions outside
// a gear.  Each class runs from 2^10 to 2^20 points; the complexity fit
// printed after each class says how the time grows (O(N lg N) or better is
// the aim).
//   build/default/bench/geometry_complexity_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "bevelhost/facets.h"
#include "bevelhost/geometry.h"
#include "geometry/fill_rules.h"
#include "geometry/union_orientation.h"

namespace {

using bevelhost::Contour;
using bevelhost::FillRule;
using bevelhost::Shape;

constexpr double kPi = 3.14159265358979323846;

// The zigzag: teeth 0.01 pixel apart, 5 high, closed 50 above.
Shape zigzag(int64_t n) {
    Contour c;
    for (int64_t i = 0; i < n; ++i) c.push_back({0.01 * i, (i % 2) * 5.0});
    c.push_back({0.01 * n, 50.0});
    c.push_back({0.0, 50.0});
    return {{c}, FillRule::NonZero};
}

// Teeth between radii 200 and 195, one point on each.
Shape gear(int64_t n) {
    Contour c;
    for (int64_t i = 0; i < n; ++i) {
        const double a = 2.0 * kPi * i / n, r = i % 2 ? 195.0 : 200.0;
        c.push_back({250.0 + r * std::cos(a), 250.0 + r * std::sin(a)});
    }
    return {{c}, FillRule::NonZero};
}

// Nested rectangles 4/1024 pixel apart, long edges side by side.  (Closer
// than two grid cells, up to 4096 edges go to the polygon library, which
// joins vertices to edges that near.)
Shape nearParallel(int64_t n) {
    Shape s{{}, FillRule::EvenOdd};
    for (int64_t k = 0; k < n / 4; ++k) {
        const double d = 4.0 * k / 1024.0, right = 4000.0 - d, top = 3000.0 - d;
        s.contours.push_back({{d, d}, {right, d}, {right, top}, {d, top}});
    }
    return s;
}

// Squares 6 pixels across, 10 apart.
Shape smallSquares(int64_t n) {
    Shape s{{}, FillRule::NonZero};
    const int64_t side = static_cast<int64_t>(std::ceil(std::sqrt(n / 4.0)));
    for (int64_t k = 0; k < n / 4; ++k) {
        const double x = 10.0 * (k % side), y = 10.0 * (k / side);
        s.contours.push_back({{x, y}, {x + 6.0, y}, {x + 6.0, y + 6.0}, {x, y + 6.0}});
    }
    return s;
}

// A band 1 pixel wide wound as a spiral: out along one arm, back along the
// other.
Shape spiral(int64_t n) {
    Contour out, back;
    const int64_t half = n / 2;
    for (int64_t i = 0; i < half; ++i) {
        // 200 points a turn, 2.5 pixels from one turn to the next.
        const double turns = i / 200.0, a = 2.0 * kPi * turns, r = 10.0 + 2.5 * turns;
        out.push_back({8000.0 + r * std::cos(a), 8000.0 + r * std::sin(a)});
        back.push_back({8000.0 + (r + 1.0) * std::cos(a), 8000.0 + (r + 1.0) * std::sin(a)});
    }
    for (auto it = back.rbegin(); it != back.rend(); ++it) out.push_back(*it);
    return {{out}, FillRule::NonZero};
}

// Lines of 'o'-like glyphs: a ring of 16 points and its hole, as text is.
Shape glyphRows(int64_t n) {
    Shape s{{}, FillRule::NonZero};
    const int64_t glyphs = n / 32, perRow = 400;
    for (int64_t g = 0; g < glyphs; ++g) {
        const double cx = 6.0 + 12.0 * (g % perRow), cy = 8.0 + 16.0 * (g / perRow);
        Contour outer, hole;
        for (int i = 0; i < 16; ++i) {
            const double a = 2.0 * kPi * i / 16;
            outer.push_back({cx + 5.0 * std::cos(a), cy + 7.0 * std::sin(a)});
            hole.push_back({cx + 3.0 * std::cos(-a), cy + 5.0 * std::sin(-a)});
        }
        s.contours.push_back(outer);
        s.contours.push_back(hole);
    }
    return s;
}

// Squares 6 pixels across scattered over each other, 4 points each: every
// edge crosses many others.
Shape piledSquares(int64_t n) {
    Shape s{{}, FillRule::NonZero};
    const double side = 2.0 * std::sqrt(static_cast<double>(n));  // about 9 squares over a place
    uint32_t r = 1;
    const auto next = [&r](double below) {
        r = r * 1103515245u + 12345u;
        return below * ((r >> 8) & 0xFFFFu) / 65536.0;
    };
    for (int64_t k = 0; k < n / 4; ++k) {
        const double x = next(side), y = next(side);
        s.contours.push_back({{x, y}, {x + 6.0, y}, {x + 6.0, y + 6.0}, {x, y + 6.0}});
    }
    return s;
}

template <Shape (*Make)(int64_t)>
void BM_FilledBoundary(benchmark::State& state) {
    const Shape shape = Make(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(bevelhost::filledBoundary(shape));
    state.SetComplexityN(state.range(0));
}

// A band 150 wide outside the gear: its facets piled over every place, the
// painted region and the band's found for an 800 x 800 canvas.
void BM_OuterBandOverGear(benchmark::State& state) {
    const Shape shape = gear(state.range(0));
    bevelhost::BandOptions band{150.0, false};
    band.placement = bevelhost::BandPlacement::Outer;
    for (auto _ : state) benchmark::DoNotOptimize(bevelhost::bandRegions(shape, band, 800, 800));
    state.SetComplexityN(state.range(0));
}

// An even-odd part of nested rings turned for the union (up to the
// contour count that is turned at all).
void BM_OrientNestedRings(benchmark::State& state) {
    const int64_t n = state.range(0);
    Shape part{{}, FillRule::EvenOdd};
    const int64_t rings = std::min<int64_t>(n / 64, bevelhost::kMaxNestedContours);
    const int64_t points = n / rings;
    for (int64_t k = 0; k < rings; ++k) {
        Contour c;
        for (int64_t i = 0; i < points; ++i) {
            const double a = 2.0 * kPi * i / points, r = 10.0 + 0.5 * k;
            c.push_back({3000.0 + r * std::cos(a), 3000.0 + r * std::sin(a)});
        }
        part.contours.push_back(c);
    }
    for (auto _ : state) {
        Shape copy = part;
        bevelhost::orientForUnion(copy);
        benchmark::DoNotOptimize(copy);
    }
    state.SetComplexityN(n);
}

#define BEVEL_COMPLEXITY(name)          \
    BENCHMARK(name)                     \
        ->RangeMultiplier(4)            \
        ->Range(1 << 10, 1 << 20)       \
        ->Unit(benchmark::kMillisecond) \
        ->Complexity()

BEVEL_COMPLEXITY(BM_FilledBoundary<zigzag>)->Name("Zigzag");
BEVEL_COMPLEXITY(BM_FilledBoundary<gear>)->Name("Gear");
BEVEL_COMPLEXITY(BM_FilledBoundary<nearParallel>)->Name("NearParallel");
BEVEL_COMPLEXITY(BM_FilledBoundary<smallSquares>)->Name("SmallSquares");
BEVEL_COMPLEXITY(BM_FilledBoundary<spiral>)->Name("Spiral");
BEVEL_COMPLEXITY(BM_FilledBoundary<glyphRows>)->Name("GlyphRows");
BEVEL_COMPLEXITY(BM_FilledBoundary<piledSquares>)->Name("PiledSquares");
BEVEL_COMPLEXITY(BM_OuterBandOverGear)->Name("OuterBandOverGear");
BEVEL_COMPLEXITY(BM_OrientNestedRings)->Name("OrientNestedRings");

}  // namespace
