// The supersampled picture: strips that reproduce the exact one-sample map,
// antialiased seams measured against an exact model of the band, long
// facets cut into pieces, and the library released after every draw.
#include "draw/sampled_map.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <tuple>

#include "bevel.h"
#include "bevelhost/demo_shapes.h"
#include "bevelhost/error.h"
#include "bevelhost/parallel.h"
#include "bevelhost/render.h"
#include "host_support.h"
#include "normal_colours.h"

namespace {

using namespace hosttest;
using bevelhost::FillRule;

Shape placedStar() { return bevelhost::translated(*bevelhost::demoShape("star"), {8.25, 8.25}); }

// Every tile at one sample holds the bytes of the whole one-sample map:
// translating facets into strips and tiles changes no pixel.  The wide bar
// crosses two tiles and two strips.
TEST(SampledMap, OneSampleTilesAreTheExactMap) {
    struct Case {
        Shape shape;
        int width, height;
    };
    const Case cases[] = {
        {placedStar(), 340, 330},
        {Shape{{rectangle(20.25, 10.25, 8960.0, 100.0)}, FillRule::NonZero}, 9000, 120},
    };
    for (const Case& c : cases) {
        const bevelhost::Light light{120.0f, 35.0f};
        const auto facets = bevelhost::buildBandFacets(c.shape, {14.0, false});
        const bevelhost::Coverage cov = bevelhost::computeCoverage(c.shape, c.width, c.height);
        const bevelhost::BevelMap whole = bevelhost::renderBevelMap(facets, cov, 0, light);
        std::atomic<size_t> compared = 0, tiles = 0;  // tiles are visited side by side
        bevelhost::drawSampledMap(
            facets, c.shape, nullptr, nullptr, c.width, c.height, 1, 0, light,
            [&](const bevelhost::SampleTile& t) {
                ++tiles;
                for (int y = 0; y < t.rows; ++y) {
                    for (int x = 0; x < t.columns; ++x) {
                        const int wx = t.firstColumn + x, wy = t.firstRow + y;
                        ASSERT_EQ(t.inside(x, y),
                                  cov.inside[static_cast<size_t>(wy) * c.width + wx] != 0)
                            << wx << "," << wy;
                        ASSERT_EQ(t.position(x, y), whole.position(wx, wy)) << wx << "," << wy;
                        ASSERT_EQ(t.intensity(x, y), whole.intensity(wx, wy)) << wx << "," << wy;
                        ++compared;
                    }
                }
            });
        EXPECT_EQ(compared.load(), static_cast<size_t>(c.width) * c.height);
        EXPECT_GE(tiles.load(), 2u);
    }
}

// An exact model of a plane-style band: at any point, the facet that
// contains it with the smallest position owns it, and shows its flat
// intensity; points of the shape that no facet contains are face.
class BandModel {
  public:
    BandModel(const std::vector<bevelhost::Facet>& facets, bevelhost::Light light)
        : facets_(facets) {
        const double a = light.azimuthDegrees * M_PI / 180.0;
        const double e = light.tiltDegrees * M_PI / 180.0;
        for (const auto& f : facets_) {
            // Normal (nx, ny, 1) / sqrt 2, light (-sin e cos a, -sin e sin a, cos e).
            const double cosine =
                (-std::sin(e) * (f.nx * std::cos(a) + f.ny * std::sin(a)) + std::cos(e)) /
                std::sqrt(2.0);
            intensity_.push_back(curve(16384.0 * cosine));
            bevelhost::Bounds b{1e9, 1e9, -1e9, -1e9};
            for (Point q : f.points) {
                b = {std::min(b.minX, q.x), std::min(b.minY, q.y), std::max(b.maxX, q.x),
                     std::max(b.maxY, q.y)};
            }
            bounds_.push_back(b);
        }
        faceLevel_ = curve(16384.0 * std::cos(e));
    }

    // The curve as its meaning reads: (256 / pi) arccos(1 - 2u), u the cosine
    // scaled to 0..1 by 16383, capped at 255.
    static double curve(double index) {
        const double u = std::clamp(std::round(index), 0.0, 16383.0) / 16383.0;
        return std::min(255.0, std::floor(256.0 / M_PI * std::acos(1.0 - 2.0 * u)));
    }

    double faceLevel() const { return faceLevel_; }

    // The intensity at p, or the face level.
    double at(Point p) const {
        double best = std::numeric_limits<double>::infinity();
        double value = faceLevel_;
        for (size_t i = 0; i < facets_.size(); ++i) {
            const bevelhost::Bounds& b = bounds_[i];
            if (p.x < b.minX || p.x > b.maxX || p.y < b.minY || p.y > b.maxY) continue;
            double position;
            if (!contains(facets_[i], p, position)) continue;
            if (position <= best) {
                best = position;
                value = intensity_[i];
            }
        }
        return value;
    }

  private:
    static bool contains(const bevelhost::Facet& f, Point p, double& position) {
        const int n = f.kind == bevelhost::Facet::Kind::Quad ? 4 : 3;
        int positive = 0, negative = 0;
        for (int i = 0; i < n; ++i) {
            const double c = cross(f.points[(i + 1) % n] - f.points[i], p - f.points[i]);
            positive += c > 0;
            negative += c < 0;
        }
        if (positive && negative) return false;
        const auto along = [](Point a, Point b, Point q) {
            const Point d = b - a;
            return cross(d, q - a) / std::hypot(d.x, d.y);
        };
        if (f.kind == bevelhost::Facet::Kind::Quad) {
            position =
                along(f.points[0], f.points[1], p) / along(f.points[0], f.points[1], f.points[2]);
        } else {
            position = 1.0 - along(f.points[1], f.points[2], p) /
                                 along(f.points[1], f.points[2], f.points[0]);
        }
        return true;
    }

    std::vector<bevelhost::Facet> facets_;
    std::vector<double> intensity_;
    std::vector<bevelhost::Bounds> bounds_;
    double faceLevel_;
};

// Grey face, white highlight, black shadow: the red channel shows the
// shading directly.  Mean error against the model over the pixels where the
// model's samples differ (seams, the inner line), inside the shape.
double seamError(int samples) {
    const Shape star = placedStar();
    const int w = 340, h = 330;
    bevelhost::RenderSettings s;
    s.band.width = 14.0;
    s.light = {60.0f, 40.0f};
    s.colours = hosttest::normalColours();
    s.colours.face = {128, 128, 128};
    s.samples = samples;
    const bevelhost::Render r = bevelhost::renderShape(star, w, h, s);
    const bevelhost::Coverage coverage = bevelhost::computeCoverage(star, w, h);
    const BandModel model(bevelhost::buildBandFacets(star, s.band), s.light);
    const double level = model.faceLevel();
    const auto shade = [&](double i) {
        return i >= level ? 128.0 + 127.0 * (i - level) / (255.0 - level)
                          : 128.0 - 128.0 * (level - i) / level;
    };
    constexpr int kModelSamples = 8;
    double error = 0.0;
    int pixels = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (coverage.alpha[static_cast<size_t>(y) * w + x] != 255) continue;
            double sum = 0.0, low = 1e9, high = -1e9;
            for (int sy = 0; sy < kModelSamples; ++sy) {
                for (int sx = 0; sx < kModelSamples; ++sx) {
                    const double i =
                        model.at({x + (sx + 0.5) / kModelSamples, y + (sy + 0.5) / kModelSamples});
                    sum += shade(i);
                    low = std::min(low, i);
                    high = std::max(high, i);
                }
            }
            if (low == high) continue;
            const double want = sum / (kModelSamples * kModelSamples);
            error += std::abs(r.picture.rgba[(static_cast<size_t>(y) * w + x) * 4] - want);
            ++pixels;
        }
    }
    EXPECT_GT(pixels, 1000) << samples;
    return error / pixels;
}

TEST(SampledMap, SeamsFollowTheExactModel) {
    const double one = seamError(1);
    const double four = seamError(4);
    EXPECT_LT(four, 5.0);
    EXPECT_LT(four, one / 3.0) << "one sample " << one << ", four " << four;
}

// A band along an edge 8960 pixels long is cut into pieces at 4 samples:
// the pieces leave no seam, the band is one colour along the whole edge.
TEST(SampledMap, LongEdgesAreCutWithoutASeam) {
    const Shape bar{{rectangle(20.0, 10.0, 8960.0, 100.0)}, FillRule::NonZero};
    bevelhost::RenderSettings s;
    s.band.width = 14.0;
    const bevelhost::Render r = bevelhost::renderShape(bar, 9000, 120, s);
    const uint8_t* first = &r.picture.rgba[(static_cast<size_t>(16) * 9000 + 60) * 4];
    for (int x = 60; x < 8940; ++x) {
        ASSERT_EQ(std::memcmp(&r.picture.rgba[(static_cast<size_t>(16) * 9000 + x) * 4], first, 4),
                  0)
            << x;
    }
}

TEST(SampledMap, RefusesFacetsTooLargeToSupersample) {
    const Shape square{{rectangle(10.0, 10.0, 4000.0, 4000.0)}, FillRule::NonZero};
    const auto facets = bevelhost::buildBandFacets(square, {1500.0, false});
    const auto nothing = [](const bevelhost::SampleTile&) {};
    EXPECT_THROW(
        bevelhost::drawSampledMap(facets, square, nullptr, nullptr, 4020, 4020, 16, 0, {}, nothing),
        bevelhost::Error);
    EXPECT_THROW(
        bevelhost::drawSampledMap(facets, square, nullptr, nullptr, 40, 40, 17, 0, {}, nothing),
        bevelhost::Error);
}

// The host's stages on many threads give the bytes of one thread, also for
// a picture two tiles wide at 4 samples.  Both pictures are large enough
// (over 4 million samples) for the drawing to use workers.
TEST(SampledMap, ThreadsChangeNoPixel) {
    const Shape bar{{rectangle(6.5, 6.25, 2100.0, 120.0)}, FillRule::NonZero};
    const Shape star = placedStar();
    for (const auto& [shape, width, height] :
         {std::tuple{star, 560, 520}, std::tuple{bar, 2120, 140}}) {
        bevelhost::RenderSettings s;
        s.band.width = 9.0;
        bevelhost::limitHostThreads(1);
        const bevelhost::Render one = bevelhost::renderShape(shape, width, height, s);
        bevelhost::limitHostThreads(0);
        const bevelhost::Render many = bevelhost::renderShape(shape, width, height, s);
        bevelhost::limitHostThreads(1);
        const bevelhost::Coverage oneCoverage = bevelhost::computeCoverage(shape, width, height);
        bevelhost::limitHostThreads(0);
        EXPECT_EQ(oneCoverage.alpha, bevelhost::computeCoverage(shape, width, height).alpha)
            << width;
        EXPECT_EQ(one.picture.rgba, many.picture.rgba) << width;
    }
}

// Where the band's region is only part of the picture (as for a band
// outside the outline, which leaves the shape to the face), the facets take
// only that part; the rest of the shape stays face, in the picture and in
// the one-sample map.
TEST(SampledMap, FacetsTakeOnlyTheBandsRegion) {
    const Shape square{{rectangle(4.25, 4.25, 40.0, 40.0)}, FillRule::NonZero};
    const Shape leftHalf{{rectangle(0.0, 0.0, 24.0, 48.0)}, FillRule::NonZero};
    bevelhost::RenderSettings s;
    s.light = {0.0f, 45.0f};  // the left band lit fully, the right one not at all
    s.colours = hosttest::normalColours();
    s.band.width = 8.0;
    bevelhost::PreparedShape p = bevelhost::prepareShape(square, 48, 48, s.band);
    p.band = leftHalf;
    const bevelhost::Image picture = bevelhost::drawPicture(p, s);
    const auto rgb = [&](int x, int y) {
        const uint8_t* px = &picture.rgba[(static_cast<size_t>(y) * 48 + x) * 4];
        return std::vector<uint8_t>{px[0], px[1], px[2], px[3]};
    };
    const bevelhost::Rgb h = s.colours.highlight, f = s.colours.face;
    EXPECT_EQ(rgb(7, 24), (std::vector<uint8_t>{h.r, h.g, h.b, 255}));
    EXPECT_EQ(rgb(41, 24), (std::vector<uint8_t>{f.r, f.g, f.b, 255}));
    const bevelhost::BevelMap map = bevelhost::drawMap(p, 0, s.light);
    EXPECT_EQ(map.intensity(7, 24), 255);
    EXPECT_EQ(map.position(41, 24), 0);  // closed to the facets
    EXPECT_EQ(map.position(24, 24), 0);
    EXPECT_EQ(map.position(20, 24), bevelhost::kUnwrittenPosition);
}

// After a draw the library is bound to no pixels: a stray fill through
// bevel.h reaches nothing the host owned.
TEST(LibraryTarget, ReleasesTheLibraryAfterEveryDraw) {
    const Shape square{{rectangle(2.25, 2.25, 20.0, 20.0)}, FillRule::NonZero};
    bevelhost::Coverage cov = bevelhost::computeCoverage(square, 24, 24);
    bevelhost::BevelMap map = bevelhost::blankMap(cov);
    bevelhost::fillFacets(map, bevelhost::buildBandFacets(square, {4.0, false}), 0, {});
    const std::vector<uint8_t> drawn = map.bytes;
    const BevelFixed16 quad[8] = {0, 0, 24 << 16, 0, 24 << 16, 24 << 16, 0, 24 << 16};
    EXPECT_EQ(BevelFillQuad(quad, 0.0, -1.0), 0);
    EXPECT_EQ(map.bytes, drawn);
}

}  // namespace
