// The default span loops against the plain one-pixel-at-a-time path: the same
// bytes on random spans and random facets of every style.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "boundary/context.h"
#include "boundary/cpu_features.h"
#include "raster/convex_walker.h"
#include "raster/edge_builder.h"
#include "raster/facet_fill.h"
#include "raster/span_compositor.h"
#include "raster/span_runs_avx2.h"
#include "raster/span_shaders.h"
#include "support/canvas.h"
#include "support/seeded_cases.h"

namespace {

using bevel_test::CaseRandom;

constexpr int64_t kOne = int64_t{1} << 32;  // one position in Position32 units
constexpr int kGuard = 5;  // pixels each side of a span that must stay as they were

// The shading of one facet in a random style and light, in both forms.
struct FacetRules {
    bevel::StyleSetting style;
    bevel::LightState light;
    bevel::FacetShading shading;
};

FacetRules randomFacetRules(CaseRandom& r, int style) {
    FacetRules f{};
    f.style = bevel::selectStyle(style);
    const float azimuth = static_cast<float>(r.between(-360, 360));
    const float tilt = static_cast<float>(r.between(0, 180));
    bevel::setUpLight(f.style, azimuth, tilt, f.light);
    const double angle = r.unit() * 6.283185307179586;
    const double length = r.chance(90) ? 1.0 : 1.5;  // now and then longer than a unit
    // Lit twice, so that the second lighting starts from a table it reuses.
    bevel::lightFacet(f.style, f.light, std::cos(angle + 1.0), std::sin(angle + 1.0), f.shading);
    bevel::lightFacet(f.style, f.light, length * std::cos(angle), length * std::sin(angle),
                      f.shading);
    return f;
}

// Position and step of a span of n pixels: mostly about the band, now and
// then beyond it or at the ends of the 64-bit range.
void randomWalk(CaseRandom& r, int32_t n, int64_t& pos, int64_t& stepX) {
    switch (r.between(0, 6)) {
        case 0:  // a few positions per pixel, through the whole band
            pos = r.between(-200 * kOne, 1200 * kOne);
            stepX = r.between(-8 * kOne, 8 * kOne);
            break;
        case 1:  // slow walks near the band's ends, often one position for many pixels
            pos = (r.chance(50) ? 0 : 1024 * kOne) + r.between(-3 * kOne, 3 * kOne);
            stepX = r.between(-kOne / 3, kOne / 3);
            break;
        case 2:  // steep: across the band in a pixel or two
            pos = r.between(-1500 * kOne, 2500 * kOne);
            stepX = r.between(-2000 * kOne, 2000 * kOne);
            break;
        case 3:  // constant
            pos = r.between(-2 * kOne, 1026 * kOne);
            stepX = 0;
            break;
        case 4: {  // ends of the range, where the walk may wrap
            pos = r.chance(50) ? INT64_MAX - r.between(0, 40 * kOne)
                               : INT64_MIN + r.between(0, 40 * kOne);
            stepX = r.between(-20 * kOne, 20 * kOne);
            break;
        }
        case 5: {  // one pixel exactly on a class boundary or next to it
            const int64_t boundaries[] = {0, -1, 1024 * kOne, 1024 * kOne - 1};
            const int64_t boundary = boundaries[r.between(0, 3)];
            stepX = r.chance(50) ? r.between(-3 * kOne, 3 * kOne) : r.between(-kOne / 8, kOne / 8);
            pos = boundary - r.between(0, n - 1) * stepX;
            break;
        }
        default:  // anything at all
            pos = static_cast<int64_t>(r.next());
            stepX = static_cast<int64_t>(r.next()) >> r.between(0, 40);
            break;
    }
}

// A row of pixels whose words are near the span's positions, so that the
// word test goes both ways.
std::vector<uint8_t> randomRow(CaseRandom& r, int32_t width) {
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    const int kind = static_cast<int>(r.between(0, 3));
    for (int32_t x = 0; x < width; ++x) {
        uint16_t word;
        if (kind == 0) {
            word = 0xFFFF;
        } else if (kind == 1) {
            word = static_cast<uint16_t>(r.between(0, 1100));
        } else if (kind == 2) {
            const uint16_t choices[] = {0, 1, 1022, 1023, 1024, 0xFFFF, 500, 512};
            word = choices[r.between(0, 7)];
        } else {
            word = static_cast<uint16_t>(r.next());
        }
        uint8_t* p = &row[static_cast<size_t>(x) * 4];
        p[0] = static_cast<uint8_t>(word);
        p[1] = static_cast<uint8_t>(word >> 8);
        p[2] = static_cast<uint8_t>(r.next());
        p[3] = static_cast<uint8_t>(r.next());
    }
    return row;
}

// Both paths on copies of one row; true when every byte agrees.  The rows
// start at every byte offset from an alignment boundary, since the fast loops
// align their steps to the addresses.
template <class Plain, class Fast>
bool samePixels(const std::vector<uint8_t>& row, int32_t xs, int32_t xe, int64_t pos, int64_t stepX,
                const Plain& plain, const Fast& fast) {
    for (size_t misalign = 0; misalign < 4; ++misalign) {
        std::vector<uint8_t> expected(misalign), actual(misalign);
        expected.insert(expected.end(), row.begin(), row.end());
        actual.insert(actual.end(), row.begin(), row.end());
        bevel::compositeSpanPlain(expected.data() + misalign, xs, xe, pos, stepX, plain);
        bevel::compositeSpan(actual.data() + misalign, xs, xe, pos, stepX, fast);
        if (expected != actual) return false;
    }
    return true;
}

// The shader's own loops, and where set-up picks them the AVX2 ones too.
template <class Plain, class Fast>
bool samePixelsOnEveryLoop(const std::vector<uint8_t>& row, int32_t xs, int32_t xe, int64_t pos,
                           int64_t stepX, const Plain& plain, const Fast& fast) {
#if defined(BEVEL_SPAN_AVX2)
    const bool avx2 = bevel::spanLoopsFor(bevel::processorHasAvx2()) == bevel::SpanLoops::Avx2;
    if (avx2 && !samePixels(row, xs, xe, pos, stepX, plain, bevel::Avx2Spans<Fast>{fast})) {
        return false;
    }
#endif
    return samePixels(row, xs, xe, pos, stepX, plain, fast);
}

bool sameForStyle(const FacetRules& f, const std::vector<uint8_t>& row, int32_t xs, int32_t xe,
                  int64_t pos, int64_t stepX) {
    const bevel::FacetShading& s = f.shading;
    switch (f.style.group) {
        case bevel::StyleGroup::Plane: {
            const bevel::PlaneShader plane{s.planeIntensity};
            return samePixelsOnEveryLoop(row, xs, xe, pos, stepX, plane, plane);
        }
        case bevel::StyleGroup::Band: {
            const bevel::BandShader rule{s.bandTable};
            const bevel::BandRunShader runs{{s.bandTable}, &s.bandRuns};
            return samePixelsOnEveryLoop(row, xs, xe, pos, stepX, rule, runs);
        }
        case bevel::StyleGroup::Profile: {
            const bevel::ProfileShader rule{f.style.profile, f.light.profile.normalTable, s.k,
                                            s.outerIntensity, s.innerIntensity};
            uint8_t table[bevel::kBandPositions + bevel::kTablePadding] = {};
            bevel::tabulateInside(rule, table);
            const bevel::TableShader tabulated{table, s.outerIntensity, s.innerIntensity};
            if (!samePixelsOnEveryLoop(row, xs, xe, pos, stepX, rule, tabulated)) return false;
            if (f.style.profile->slope != nullptr) {
                return samePixels(row, xs, xe, pos, stepX, rule,
                                  bevel::SlopeProfileShader::of(rule));
            }
            return samePixels(row, xs, xe, pos, stepX, rule, bevel::LinearProfileShader::of(rule));
        }
    }
    return false;
}

TEST(SpanPaths, RandomSpansOfEveryStyleGiveThePlainPathsBytes) {
    const bevel_test::CaseRange range = bevel_test::casesToRun(30000);
    for (uint64_t i = range.first; i < range.end; ++i) {
        CaseRandom r(i);
        const int style = static_cast<int>(i % 15);
        const FacetRules rules = randomFacetRules(r, style);
        const int32_t n =
            static_cast<int32_t>(r.chance(80) ? r.between(1, 24) : r.between(25, 600));
        const int32_t xs = kGuard + static_cast<int32_t>(r.between(0, 3));
        const std::vector<uint8_t> row = randomRow(r, xs + n + kGuard);
        int64_t pos, stepX;
        randomWalk(r, n, pos, stepX);
        ASSERT_TRUE(sameForStyle(rules, row, xs, xs + n, pos, stepX))
            << bevel_test::rerunHint(i) << ": style " << style << ", " << n << " pixels, pos "
            << pos << ", stepX " << stepX;
    }
}

#if defined(BEVEL_SPAN_AVX2)
// The AVX2 tables hold what the formula gives at every position, facet
// directions longer than a unit (indexes past the curve) and factors whose
// products wrap included.
TEST(SpanPaths, Avx2TablesHoldTheFormulasIntensities) {
    if (!bevel::processorHasAvx2()) GTEST_SKIP() << "no AVX2 here";
    const int profileStyles[] = {1, 2, 4, 5, 6, 7, 12, 14};
    for (uint64_t i = 0; i < 400; ++i) {
        CaseRandom r(i);
        const FacetRules f = randomFacetRules(r, profileStyles[i % 8]);
        const bevel::FacetShading& s = f.shading;
        const int32_t k = r.chance(80) ? s.k : static_cast<int32_t>(r.next());
        const bevel::ProfileShader rule{f.style.profile, f.light.profile.normalTable, k,
                                        s.outerIntensity, s.innerIntensity};
        uint8_t expected[bevel::kBandPositions], actual[bevel::kBandPositions];
        bevel::tabulateInside(rule, expected);
        if (f.style.profile->slope != nullptr) {
            bevel::tabulateInsideAvx2(bevel::SlopeProfileShader::of(rule), actual);
        } else {
            bevel::tabulateInsideAvx2(bevel::LinearProfileShader::of(rule), actual);
        }
        ASSERT_TRUE(std::equal(expected, expected + bevel::kBandPositions, actual))
            << "case " << i << ": style " << f.style.style << ", k " << k;
    }
}
#endif

// A shader with no lanes and position-dependent intensities takes the
// scalar loops of the default path.
struct PositionShader {
    uint8_t inside(int32_t q) const { return static_cast<uint8_t>(q * 7 + 3); }
    uint8_t outer() const { return 0xC1; }
    uint8_t inner() const { return 0xC2; }
};

TEST(SpanPaths, ShadersWithoutLanesGiveThePlainPathsBytes) {
    const bevel_test::CaseRange range = bevel_test::casesToRun(5000);
    for (uint64_t i = range.first; i < range.end; ++i) {
        CaseRandom r(i);
        const int32_t n = static_cast<int32_t>(r.between(1, 80));
        const std::vector<uint8_t> row = randomRow(r, kGuard + n + kGuard);
        int64_t pos, stepX;
        randomWalk(r, n, pos, stepX);
        ASSERT_TRUE(
            samePixels(row, kGuard, kGuard + n, pos, stepX, PositionShader{}, PositionShader{}))
            << bevel_test::rerunHint(i);
    }
}

// Facets through the exported functions, once on each path, onto the same
// random target.
struct RandomFacet {
    bool triangle;
    int32_t points[8];
    double nx, ny;
};

RandomFacet randomFacet(CaseRandom& r, int32_t width, int32_t height) {
    RandomFacet f{};
    f.triangle = r.chance(30);
    const int kind = static_cast<int>(r.between(0, 3));
    for (int i = 0; i < 8; ++i) {
        const int32_t extent = (i % 2 == 0 ? width : height) * 65536;
        if (kind == 0) {  // anywhere on the target and a little beyond
            f.points[i] = static_cast<int32_t>(r.between(-extent / 4, extent + extent / 4));
        } else if (kind == 1 && i >= 2) {  // small, near the first corner
            f.points[i] = f.points[i % 2] + static_cast<int32_t>(r.between(-6 * 65536, 6 * 65536));
        } else if (kind == 2) {  // far outside too
            f.points[i] = static_cast<int32_t>(r.between(-8 * extent, 8 * extent));
        } else {
            f.points[i] = static_cast<int32_t>(r.between(0, extent));
        }
    }
    if (kind == 3) {  // a thin band quad: the inner line close to the outer one
        const int32_t dx = static_cast<int32_t>(r.between(-3 * 65536, 3 * 65536));
        const int32_t dy = static_cast<int32_t>(r.between(-3 * 65536, 3 * 65536));
        f.points[4] = f.points[2] + dx;
        f.points[5] = f.points[3] + dy;
        f.points[6] = f.points[0] + dx;
        f.points[7] = f.points[1] + dy;
    }
    const double angle = r.unit() * 6.283185307179586;
    f.nx = std::cos(angle);
    f.ny = std::sin(angle);
    return f;
}

int32_t fill(const RandomFacet& f) {
    return f.triangle ? BevelFillTriangle(f.points, f.nx, f.ny)
                      : BevelFillQuad(f.points, f.nx, f.ny);
}

// How facets are painted: with the loops set-up picks or on the plain path,
// with both walks or the general one alone.
struct PaintWay {
    bool plain;
    bool generalWalkOnly;
};

// Paints the facets one way; the result codes go into the bytes too.
std::vector<uint8_t> paint(bevel_test::Canvas& canvas, const std::vector<RandomFacet>& facets,
                           int style, float azimuth, float tilt, PaintWay way) {
    EXPECT_EQ(canvas.bind(style, azimuth, tilt), 0);
    if (way.plain) bevel::context().fill.loops = bevel::SpanLoops::Plain;
    bevel::context().fill.generalWalkOnly = way.generalWalkOnly;
    std::vector<uint8_t> result;
    for (const RandomFacet& f : facets) result.push_back(static_cast<uint8_t>(fill(f)));
    BevelClearError();
    bevel::context().fill.generalWalkOnly = false;
    result.insert(result.end(), canvas.bytes().begin(), canvas.bytes().end());
    return result;
}

// Seeded scenes of every style, up to maxFacets from makeFacet on a random
// target (now and then large enough for facets whose intensities are
// tabulated), painted both ways: the bytes must agree.
template <class MakeFacet>
void expectTheSameBytes(uint64_t cases, int32_t smallWidth, int32_t smallHeight, int maxFacets,
                        PaintWay expectedWay, PaintWay actualWay, MakeFacet makeFacet) {
    const bevel_test::CaseRange range = bevel_test::casesToRun(cases);
    for (uint64_t i = range.first; i < range.end; ++i) {
        CaseRandom r(i);
        const int style = static_cast<int>(i % 15);
        const bool large = r.chance(25);
        const int32_t width = static_cast<int32_t>(r.between(1, large ? 160 : smallWidth));
        const int32_t height = static_cast<int32_t>(r.between(1, large ? 120 : smallHeight));
        const float azimuth = static_cast<float>(r.between(-180, 360));
        const float tilt = static_cast<float>(r.between(0, 90));
        std::vector<RandomFacet> facets;
        for (int k = static_cast<int>(r.between(1, maxFacets)); k > 0; --k)
            facets.push_back(makeFacet(r, width, height));

        bevel_test::Canvas expectedCanvas(width, height), actualCanvas(width, height);
        const std::vector<uint8_t> expected =
            paint(expectedCanvas, facets, style, azimuth, tilt, expectedWay);
        const std::vector<uint8_t> actual =
            paint(actualCanvas, facets, style, azimuth, tilt, actualWay);
        ASSERT_EQ(actual, expected) << bevel_test::rerunHint(i) << ": style " << style;
    }
}

TEST(SpanPaths, RandomFacetsOfEveryStyleGiveThePlainPathsBytes) {
    expectTheSameBytes(600, 70, 50, 12, PaintWay{true, false}, PaintWay{false, false}, randomFacet);
}

// Facets in runs of one direction, as along the straight sides of a shape:
// profile fills of one facet factor share a table of their intensities once
// the run has spent enough on the formula.
TEST(SpanPaths, FacetsInRunsOfOneDirectionGiveThePlainPathsBytes) {
    double nx = 1.0, ny = 0.0;
    const auto sharingDirections = [&](CaseRandom& r, int32_t width, int32_t height) {
        RandomFacet f = randomFacet(r, width, height);
        if (r.chance(10)) {  // the next side
            const double angle = r.unit() * 6.283185307179586;
            nx = std::cos(angle);
            ny = std::sin(angle);
        }
        f.nx = nx;
        f.ny = ny;
        return f;
    };
    expectTheSameBytes(900, 70, 50, 40, PaintWay{true, false}, PaintWay{false, false},
                       sharingDirections);
}

// Light from azimuth 90 gives facets of direction (1, 0) the factor 0 at
// every tilt: only the set-up between them tells apart the tables of two
// tilts.  The facets are large enough to make a table at once.
TEST(SpanPaths, ASetUpForgetsTheIntensityTableOfTheLightBefore) {
    std::vector<RandomFacet> facets;
    for (int i = 0; i < 6; ++i) {
        const int32_t x = bevel_test::fx(4.0 * i), side = bevel_test::fx(40.0);
        facets.push_back({false, {x, 0, x + side, 0, x + side, side, x, side}, 1.0, 0.0});
    }
    for (int style : {1, 2, 4, 5, 6, 7, 12, 14}) {
        bevel_test::Canvas canvas(64, 44), reference(64, 44);
        const std::vector<uint8_t> firstLight =
            paint(reference, facets, style, 90.0f, 20.0f, PaintWay{true, false});
        reference.clear();
        const std::vector<uint8_t> expected =
            paint(reference, facets, style, 90.0f, 60.0f, PaintWay{true, false});
        ASSERT_NE(firstLight, expected) << "style " << style << ": the tilts look alike";

        paint(canvas, facets, style, 90.0f, 20.0f, PaintWay{false, false});
        canvas.clear();
        EXPECT_EQ(paint(canvas, facets, style, 90.0f, 60.0f, PaintWay{false, false}), expected)
            << "style " << style;
    }
}

// Facets for the two walks: convex, concave and crossed quads and triangles,
// small and thin or wide, some with corners nearly 32768 px apart and some
// beyond, around the target's edges.
RandomFacet randomWalkedFacet(CaseRandom& r, int32_t width, int32_t height) {
    constexpr int32_t kPixel = 65536;
    RandomFacet f{};
    f.triangle = r.chance(30);
    const int corners = f.triangle ? 3 : 4;
    // A centre near the target, often on or just beyond one of its edges.
    const int32_t cx = static_cast<int32_t>(r.chance(30) ? r.between(0, 1) * width * kPixel
                                                         : r.between(-4, width + 4) * kPixel) +
                       static_cast<int32_t>(r.between(-kPixel, kPixel));
    const int32_t cy = static_cast<int32_t>(r.chance(30) ? r.between(0, 1) * height * kPixel
                                                         : r.between(-4, height + 4) * kPixel) +
                       static_cast<int32_t>(r.between(-kPixel, kPixel));
    // Radius in pixels: up to a few target sides, nearly 16384 (corners up to
    // 32767 apart) or up to 32767 (corners up to 65534 apart, the wide-facet rules).
    const int64_t radius = r.chance(50)   ? r.between(1, 3 * (width + height))
                           : r.chance(50) ? r.between(16000, 16383)
                                          : r.between(16384, 32767);
    const int kind = static_cast<int>(r.between(0, 3));
    double angle = r.unit() * 6.283185307179586;
    for (int i = 0; i < corners; ++i) {
        double x, y;
        if (kind == 3) {  // anywhere within the radius: any class of quad
            x = (2 * r.unit() - 1) * static_cast<double>(radius);
            y = (2 * r.unit() - 1) * static_cast<double>(radius);
        } else {
            // Around an ellipse in order: convex; kind 1 pulls one corner in
            // (concave or crossed), kind 2 flattens the ellipse (thin facets).
            const double squash = kind == 2 ? 0.002 + 0.05 * r.unit() : 1.0;
            const double pull = kind == 1 && i == 2 ? -0.5 + r.unit() : 1.0;
            x = pull * static_cast<double>(radius) * std::cos(angle);
            y = pull * squash * static_cast<double>(radius) * std::sin(angle);
            angle += 0.2 + r.unit() * 2.0;
        }
        // Fixed16 holds +-32768 px: keep every corner inside it.
        const auto clampToFixed16 = [](double v) {
            return std::fmax(-2147483647.0, std::fmin(2147483647.0, v));
        };
        f.points[2 * i] = static_cast<int32_t>(clampToFixed16(cx + x * kPixel));
        f.points[2 * i + 1] = static_cast<int32_t>(clampToFixed16(cy + y * kPixel));
    }
    if (r.chance(10)) {  // a level side, or two corners on one point
        const int i = static_cast<int>(r.between(0, corners - 1));
        const int j = (i + 1) % corners;
        f.points[2 * j + 1] = f.points[2 * i + 1];
        if (r.chance(50)) f.points[2 * j] = f.points[2 * i];
    }
    const double direction = r.unit() * 6.283185307179586;
    f.nx = std::cos(direction);
    f.ny = std::sin(direction);
    return f;
}

TEST(SpanPaths, TheChainWalkGivesTheGeneralWalksBytes) {
    expectTheSameBytes(1500, 60, 40, 8, PaintWay{false, true}, PaintWay{false, false},
                       randomWalkedFacet);
}

bool sameEdge(const bevel::EdgeRecord& a, const bevel::EdgeRecord& b) {
    return a.x == b.x && a.slope == b.slope && a.yStart == b.yStart && a.yEnd == b.yEnd;
}

// The box and the edges decide the bytes, but a box off by a corner moves
// the positions by a rounding only now and then: compare them directly.
TEST(SpanPaths, TheChainsHoldTheGeneralWalksBoxAndEdges) {
    const bevel_test::CaseRange range = bevel_test::casesToRun(20000);
    for (uint64_t i = range.first; i < range.end; ++i) {
        CaseRandom r(i);
        const int32_t width = static_cast<int32_t>(r.between(1, 160));
        const int32_t height = static_cast<int32_t>(r.between(1, 120));
        const RandomFacet f = randomWalkedFacet(r, width, height);
        const bevel::FacetShape shape =
            f.triangle ? bevel::FacetShape::Triangle : bevel::FacetShape::Quad;
        bevel::FacetPoint points[4];
        for (int k = 0; k < 4; ++k) points[k] = {f.points[2 * k], f.points[2 * k + 1]};
        if (!bevel::goesDownOnceAndUpOnce(shape, points)) continue;
        const bevel::TargetBinding target = bevel::makeTargetBinding(nullptr, width, height);
        bevel::FacetEdges edges;
        bevel::FacetChains chains;
        bevel::buildFacetEdges(shape, points, target, edges);
        bevel::buildFacetChains(shape, points, target, chains);
        ASSERT_EQ(chains.count, edges.count) << bevel_test::rerunHint(i);
        ASSERT_EQ(chains.box.xMin, edges.box.xMin) << bevel_test::rerunHint(i);
        ASSERT_EQ(chains.box.yMin, edges.box.yMin) << bevel_test::rerunHint(i);
        ASSERT_EQ(chains.box.xMax, edges.box.xMax) << bevel_test::rerunHint(i);
        ASSERT_EQ(chains.box.yMax, edges.box.yMax) << bevel_test::rerunHint(i);
        // Each chain runs down without gaps, and holds edges of the general walk.
        for (const bevel::EdgeChain& chain : chains.chains) {
            for (int k = 0; k < chain.count; ++k) {
                const bevel::EdgeRecord& e = chain.edges[k];
                if (k > 0) {
                    ASSERT_LE(chain.edges[k - 1].yEnd, e.yStart - 1) << bevel_test::rerunHint(i);
                }
                bool found = false;
                for (int j = 0; j < edges.count; ++j)
                    found = found || sameEdge(e, edges.records[j]);
                ASSERT_TRUE(found) << bevel_test::rerunHint(i) << ": chain edge " << k;
            }
        }
    }
}

// Which facets take the chain walk: every triangle and every quad whose
// corners do not go down and up in turn, convex or not.
TEST(SpanPaths, QuadsWhoseCornersZigzagTakeTheGeneralWalk) {
    struct Case {
        const char* what;
        bool triangle;
        int32_t corners[8];  // in pixels
        bool chainWalk;
    };
    const Case cases[] = {
        {"triangle", true, {1, 1, 9, 3, 4, 9}, true},
        {"convex quad", false, {1, 1, 9, 2, 8, 9, 2, 7}, true},
        {"square with level sides", false, {1, 1, 9, 1, 9, 9, 1, 9}, true},
        {"concave, notch from the side", false, {1, 1, 9, 5, 1, 9, 4, 5}, true},
        {"crossed, level top and bottom", false, {1, 1, 9, 1, 1, 9, 9, 9}, true},
        {"concave, notch from below", false, {1, 1, 5, 9, 9, 1, 5, 4}, false},
        {"crossed, bow tie on its side", false, {1, 1, 9, 9, 9, 1, 1, 9}, false},
    };
    bevel_test::Canvas canvas(12, 12);
    for (const Case& c : cases) {
        int32_t points[8];
        for (int k = 0; k < 8; ++k) points[k] = c.corners[k] * 65536;
        ASSERT_EQ(canvas.bind(), 0);
        const int32_t result =
            c.triangle ? BevelFillTriangle(points, 1.0, 0.0) : BevelFillQuad(points, 1.0, 0.0);
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(bevel::context().fill.chainWalk, c.chainWalk) << c.what;
    }
}

TEST(SpanPaths, SetUpPicksTheAvx2LoopsExactlyWhereBuiltAndFound) {
    bevel_test::Canvas canvas(4, 4);
    bevel::context().fill.loops = bevel::SpanLoops::Plain;
    ASSERT_EQ(canvas.bind(), 0);
#if defined(BEVEL_SPAN_AVX2)
    const bool avx2 = bevel::processorHasAvx2();
#else
    const bool avx2 = false;
#endif
    EXPECT_EQ(bevel::context().fill.loops,
              avx2 ? bevel::SpanLoops::Avx2 : bevel::SpanLoops::Default);
}

}  // namespace
