// Where a band's facets pile up too thickly to unite, the painted region is
// left to the nonzero rule over the shape and every facet, and an outer
// band's region is told sample by sample.  Drawn, that must give what the
// united region gives: the polygon library's union is the model here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bevelhost/demo_shapes.h"
#include "bevelhost/render.h"
#include "bevelhost/sizing.h"
#include "host_support.h"

namespace {

using namespace hosttest;
using bevelhost::BandPlacement;
using bevelhost::FillRule;
using bevelhost::PreparedShape;

// The prepared shape as it comes where the facets are too many to unite:
// every facet's polygon, run positive, added to the shape's boundary.
PreparedShape piled(const PreparedShape& united, const Shape& shape, BandPlacement placement) {
    PreparedShape p = united;
    p.painted = Shape{bevelhost::orientedBoundary(shape), FillRule::NonZero};
    for (const bevelhost::Facet& f : united.facets) {
        const size_t n = f.kind == bevelhost::Facet::Kind::Triangle ? 3 : 4;
        Contour c(f.points.begin(), f.points.begin() + static_cast<std::ptrdiff_t>(n));
        if (bevelhost::signedArea(c) < 0.0) std::reverse(c.begin(), c.end());
        p.painted.contours.push_back(std::move(c));
    }
    p.band.reset();
    p.bandOutsideOutline = placement == BandPlacement::Outer;
    return p;
}

struct Differences {
    int largest = 0;    // in any channel, premultiplied
    size_t pixels = 0;  // differing in any channel
};

// Colours compared premultiplied: a pixel's colour counts as much as it
// shows, and not at all where it is clear.
Differences differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                        bool premultiplied) {
    Differences d;
    for (size_t i = 0; i < a.size(); i += 4) {
        int largest = std::abs(a[i + 3] - b[i + 3]);
        for (size_t k = 0; k < 3; ++k) {
            const int x = premultiplied ? a[i + k] * a[i + 3] / 255 : a[i + k];
            const int y = premultiplied ? b[i + k] * b[i + 3] / 255 : b[i + k];
            largest = std::max(largest, std::abs(x - y));
        }
        d.largest = std::max(d.largest, largest);
        d.pixels += largest > 0;
    }
    return d;
}

TEST(PiledRegion, DrawsThePictureAndMapOfTheUnitedRegion) {
    const bevelhost::Placement placed =
        bevelhost::placeWithMargin(bevelhost::scaled(*bevelhost::demoShape("star"), 0.5), 40.0);
    for (const BandPlacement placement : {BandPlacement::Outer, BandPlacement::Emboss}) {
        SCOPED_TRACE(placement == BandPlacement::Outer ? "outer" : "emboss");
        bevelhost::RenderSettings s;
        s.band.width = 24.0;
        s.band.placement = placement;
        s.band.join = bevelhost::BandJoin::Round;
        s.samples = 4;
        const PreparedShape united =
            bevelhost::prepareShape(placed.shape, placed.width, placed.height, s.band);
        ASSERT_EQ(united.band.has_value(), placement == BandPlacement::Outer);
        const PreparedShape p = piled(united, placed.shape, placement);

        const bevelhost::Image a = bevelhost::drawPicture(united, s);
        const bevelhost::Image b = bevelhost::drawPicture(p, s);
        const Differences picture = differences(a.rgba, b.rgba, true);
        // Only pixels on the region's edges, where the union rounded its
        // corners to the grid, may differ; and then hardly.
        EXPECT_LE(picture.pixels, a.rgba.size() / 4 / 200);
        EXPECT_LE(picture.largest, 8);

        const bevelhost::BevelMap m = bevelhost::drawMap(united, s.style, s.light);
        const bevelhost::BevelMap n = bevelhost::drawMap(p, s.style, s.light);
        ASSERT_EQ(m.bytes.size(), n.bytes.size());
        EXPECT_LE(differences(m.bytes, n.bytes, false).pixels, m.bytes.size() / 4 / 200);
    }
}

}  // namespace
