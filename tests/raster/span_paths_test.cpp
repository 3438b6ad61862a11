// The default span loops against the plain one-pixel-at-a-time path: the same
// bytes on random spans and random facets of every style.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "boundary/context.h"
#include "boundary/cpu_features.h"
#include "raster/facet_fill.h"
#include "raster/span_compositor.h"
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
            uint8_t table[bevel::kBandPositions + bevel::kGatherPadding] = {};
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

// Paints the facets with the loops set-up picks, or on the plain path; the
// result codes go into the bytes too.
std::vector<uint8_t> paint(bevel_test::Canvas& canvas, const std::vector<RandomFacet>& facets,
                           int style, float azimuth, float tilt, bool plain) {
    EXPECT_EQ(canvas.bind(style, azimuth, tilt), 0);
    if (plain) bevel::context().fill.loops = bevel::SpanLoops::Plain;
    std::vector<uint8_t> result;
    for (const RandomFacet& f : facets) result.push_back(static_cast<uint8_t>(fill(f)));
    BevelClearError();
    result.insert(result.end(), canvas.bytes().begin(), canvas.bytes().end());
    return result;
}

TEST(SpanPaths, RandomFacetsOfEveryStyleGiveThePlainPathsBytes) {
    const bevel_test::CaseRange range = bevel_test::casesToRun(600);
    for (uint64_t i = range.first; i < range.end; ++i) {
        CaseRandom r(i);
        const int style = static_cast<int>(i % 15);
        // Now and then large enough for facets whose intensities are tabulated.
        const bool large = r.chance(25);
        const int32_t width = static_cast<int32_t>(r.between(1, large ? 160 : 70));
        const int32_t height = static_cast<int32_t>(r.between(1, large ? 120 : 50));
        const float azimuth = static_cast<float>(r.between(-180, 360));
        const float tilt = static_cast<float>(r.between(0, 90));
        std::vector<RandomFacet> facets;
        for (int k = static_cast<int>(r.between(1, 12)); k > 0; --k)
            facets.push_back(randomFacet(r, width, height));

        bevel_test::Canvas plain(width, height), fast(width, height);
        const std::vector<uint8_t> expected = paint(plain, facets, style, azimuth, tilt, true);
        const std::vector<uint8_t> actual = paint(fast, facets, style, azimuth, tilt, false);
        ASSERT_EQ(actual, expected) << bevel_test::rerunHint(i) << ": style " << style;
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
