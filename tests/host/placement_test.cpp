// Where the band lies: inside the outline, outside it, or both halves, each
// part leaning its own way, measured in whole renders of a square.
#include <gtest/gtest.h>

#include <cmath>

#include "bevelhost/render.h"
#include "host_support.h"

namespace {

using namespace hosttest;
using bevelhost::BandPlacement;
using bevelhost::FillRule;
using bevelhost::kUnwrittenPosition;

// A 40 x 40 square from (30.25, 30.25) on a 100 x 100 canvas.
const Shape kSquare{{rectangle(30.25, 30.25, 40.0, 40.0)}, FillRule::NonZero};

bool insideSquare(Point p) { return p.x > 30.25 && p.x < 70.25 && p.y > 30.25 && p.y < 70.25; }

// Distance from the square's outline, inside or out.
double fromOutline(Point p) { return distanceToOutline(kSquare, p); }

// Round corners within this many pixels of their arcs.
constexpr double kJoinTolerance = 1.0 / 32.0;

// The render, and the coverage of the region the picture paints.
struct SquareRender : bevelhost::Render {
    bevelhost::Coverage coverage;
};

SquareRender renderSquare(BandPlacement placement, double band) {
    bevelhost::RenderSettings s;
    s.band.width = band;
    s.band.placement = placement;
    s.band.join = bevelhost::BandJoin::Round;  // outside, the distance from a corner
    s.band.tolerance = kJoinTolerance;
    s.oneSampleMap = true;
    SquareRender r{bevelhost::renderShape(kSquare, 100, 100, s), {}};
    r.coverage = bevelhost::computeCoverage(
        bevelhost::prepareShape(kSquare, 100, 100, s.band).painted, 100, 100);
    return r;
}

// Each placement's inner and outer band widths; the positions of each part
// run from 0 on the outline to 1023 at its width, and the picture covers the
// shape and its outer part.
TEST(Placement, PartsMeasureFromTheOutline) {
    struct Case {
        const char* name;
        BandPlacement placement;
        double inside, outside;  // band widths on each side
    };
    const Case cases[] = {{"inner", BandPlacement::Inner, 12.0, 0.0},
                          {"outer", BandPlacement::Outer, 0.0, 12.0},
                          {"emboss", BandPlacement::Emboss, 6.0, 6.0},
                          {"pillow", BandPlacement::Pillow, 6.0, 6.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SquareRender r = renderSquare(c.placement, 12.0);
        int inBand = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                const Point p = centre(x, y);
                const double d = fromOutline(p);
                const double width = insideSquare(p) ? c.inside : c.outside;
                const size_t i = static_cast<size_t>(y) * 100 + x;
                const uint16_t pos = r.map.position(x, y);
                if (d < width - 0.05) {
                    ++inBand;
                    ASSERT_TRUE(r.coverage.inside[i]) << x << "," << y;
                    EXPECT_NEAR(pos, 1024.0 * d / width, 2.0 + 1024.0 * kJoinTolerance / width)
                        << x << "," << y;
                } else if (d > width + 0.75) {
                    // Face inside, in the face colour, and nothing outside.
                    // The map leaves the face open, or closed where it lies
                    // outside the band's region (an outer band's shape).
                    EXPECT_EQ(r.coverage.inside[i], insideSquare(p)) << x << "," << y;
                    if (insideSquare(p)) {
                        EXPECT_EQ(pos, c.inside > 0 ? kUnwrittenPosition : 0) << x << "," << y;
                        const uint8_t* px = &r.picture.rgba[i * 4];
                        const bevelhost::Rgb face = bevelhost::Colours{}.face;
                        EXPECT_TRUE(px[0] == face.r && px[1] == face.g && px[2] == face.b)
                            << "face pixel " << x << "," << y;
                    }
                }
            }
        }
        EXPECT_GT(inBand, 1000);
    }
}

// Facets inside the outline lean out toward it when raised; outside, the
// outer and emboss bands fall away from the shape and the pillow's rises
// away from its outline.  Sunken turns every one.
TEST(Placement, EachPartLeansItsOwnWay) {
    struct Case {
        BandPlacement placement;
        double inside, outside;  // lean along the shape's outward normal, raised
    };
    const Case cases[] = {{BandPlacement::Inner, 1.0, 0.0},
                          {BandPlacement::Outer, 0.0, 1.0},
                          {BandPlacement::Emboss, 1.0, 1.0},
                          {BandPlacement::Pillow, 1.0, -1.0}};
    for (const Case& c : cases) {
        for (bool sunken : {false, true}) {
            bevelhost::BandOptions options{10.0, sunken};
            options.placement = c.placement;
            options.join = bevelhost::BandJoin::Bevel;
            int counted[2] = {0, 0};
            for (const auto& f : bevelhost::buildBandFacets(kSquare, options)) {
                // The facet's middle tells its side; the outward normal of
                // the square's side nearest to it, its expected lean.
                const Point mid = (1.0 / 3.0) * (f.points[0] + f.points[1] + f.points[2]);
                const Point rel = mid - Point{50.25, 50.25};
                const Point out = std::abs(rel.x) > std::abs(rel.y)
                                      ? Point{rel.x > 0 ? 1.0 : -1.0, 0.0}
                                      : Point{0.0, rel.y > 0 ? 1.0 : -1.0};
                const bool inside = insideSquare(mid);
                const double expected = (inside ? c.inside : c.outside) * (sunken ? -1.0 : 1.0);
                ++counted[inside];
                if (f.kind == bevelhost::Facet::Kind::Quad) {
                    EXPECT_NEAR(f.nx * out.x + f.ny * out.y, expected, 1e-9);
                } else {
                    // A bevel at a corner leans along its diagonal.
                    EXPECT_NEAR(f.nx * out.x + f.ny * out.y, expected * std::sqrt(0.5), 1e-9);
                }
            }
            EXPECT_EQ(counted[1] > 0, c.inside != 0.0);
            EXPECT_EQ(counted[0] > 0, c.outside != 0.0);
        }
    }
}

// A fitted canvas leaves room for the band outside the shape: the outer
// band's miter tip at a square's corner reaches w sqrt 2 beyond it.
TEST(Placement, FittedCanvasHoldsTheOuterBand) {
    bevelhost::BandOptions band{10.0, false};
    band.placement = BandPlacement::Outer;
    const bevelhost::Placement fitted = bevelhost::placeOnCanvas(kSquare, {}, {}, band);
    const bevelhost::Placement plain = bevelhost::placeOnCanvas(kSquare, {}, {});
    EXPECT_GE(fitted.width, plain.width + 2 * 10);
    const bevelhost::Bounds b = bevelhost::boundsOf(
        bevelhost::paintedRegion(fitted.shape, band, fitted.width, fitted.height));
    EXPECT_GE(b.minX, bevelhost::kFitMargin - 1.0);
    EXPECT_LE(b.maxX, fitted.width - bevelhost::kFitMargin + 1.0);
}

}  // namespace
