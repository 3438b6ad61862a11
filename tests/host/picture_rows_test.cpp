// Pictures made a strip at a time: the rows a sink receives make exactly
// the picture that the whole-picture steps (map, shading, soften, finish,
// background) give when each holds the whole picture, across the seams
// between batches of strips, and the maps' rows make the whole map.
#include "bevelhost/picture_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "bevelhost/demo_shapes.h"
#include "bevelhost/error.h"
#include "bevelhost/face_level.h"
#include "bevelhost/parallel.h"
#include "bevelhost/render.h"
#include "bevelhost/sizing.h"
#include "draw/sampled_map.h"
#include "host_support.h"
#include "picture/finish.h"
#include "picture/soften.h"

namespace {

using namespace hosttest;
using bevelhost::FillRule;

// The picture as it was made before it came in rows: every step over the
// whole picture at once.
bevelhost::Image wholePicture(const bevelhost::PreparedShape& p,
                              const bevelhost::RenderSettings& s) {
    const bevelhost::ShadeTable shades(s.colours, bevelhost::faceLevel(s.light),
                                       s.depthPercent / 100.0);
    bevelhost::ShadedPixels pixels(p.width, p.height, 0, p.outline.has_value());
    bevelhost::drawSampledMap(p.facets, p.painted, p.band ? &*p.band : nullptr,
                              p.outline ? &*p.outline : nullptr, p.width, p.height, s.samples,
                              s.style, s.light,
                              [&](const bevelhost::SampleTile& t) { pixels.add(t, shades); });
    bevelhost::soften(pixels, s.softenPixels);
    bevelhost::Image picture = bevelhost::finishPicture(
        pixels, bevelhost::computeCoverage(p.painted, p.width, p.height), s.colours, s.background);
    bevelhost::layOver(picture, s.background);
    return picture;
}

bevelhost::Image tiledBackground() {
    bevelhost::Image b{7, 5, std::vector<uint8_t>(7 * 5 * 4)};
    for (size_t i = 0; i < b.rgba.size(); ++i) b.rgba[i] = static_cast<uint8_t>(i * 37 % 251);
    return b;
}

// A picture 2000 pixels wide is made in several batches of strips; rows
// near the seams take colours from their neighbours (and, softened, from
// rows further away) in the batch before and after.
TEST(PictureRows, MakeTheWholePictureInOrder) {
    const Shape star = bevelhost::scaled(*bevelhost::demoShape("star"), 1.2);
    const Shape ring{
        {rectangle(20.25, 20.25, 1960.0, 330.0), reversed(rectangle(60.25, 60.25, 1880.0, 250.0))},
        FillRule::NonZero};
    struct Case {
        const char* name;
        Shape shape;
        int width, height, samples;
        double soften;
        bevelhost::BandPlacement placement;
        bool background;
    };
    const Case cases[] = {
        {"plain", ring, 2000, 370, 4, 0.0, bevelhost::BandPlacement::Inner, false},
        {"softened", ring, 2000, 370, 3, 6.0, bevelhost::BandPlacement::Inner, true},
        {"outer, far softened", bevelhost::translated(star, {20.0, 20.0}), 420, 410, 2, 40.0,
         bevelhost::BandPlacement::Outer, false},
        {"one sample", ring, 2000, 370, 1, 2.0, bevelhost::BandPlacement::Emboss, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bevelhost::RenderSettings s;
        s.band.width = 12.0;
        s.band.placement = c.placement;
        s.samples = c.samples;
        s.softenPixels = c.soften;
        s.colours.face.a = 200;
        if (c.background) {
            s.background.kind = bevelhost::Background::Kind::Picture;
            s.background.picture = tiledBackground();
        }
        const bevelhost::PreparedShape p =
            bevelhost::prepareShape(c.shape, c.width, c.height, s.band);
        std::vector<uint8_t> rows;
        int next = 0, calls = 0;
        bevelhost::drawPictureRows(p, s, [&](const bevelhost::PictureRows& r) {
            ASSERT_EQ(r.firstRow, next);
            ASSERT_EQ(r.width, c.width);
            ASSERT_GT(r.rows, 0);
            rows.insert(rows.end(), r.rgba, r.rgba + static_cast<size_t>(r.rows) * r.width * 4);
            next += r.rows;
            ++calls;
        });
        EXPECT_EQ(next, c.height);
        if (c.width == 2000) {
            EXPECT_GE(calls, 3);
        }
        EXPECT_TRUE(rows == wholePicture(p, s).rgba);
    }
}

// A sink that fails stops the picture with its own error, on one thread
// and on many (where it runs beside the drawing of the next batch).
TEST(PictureRows, ASinkFailureEndsThePicture) {
    const Shape ring{{rectangle(20.25, 20.25, 1960.0, 330.0)}, FillRule::NonZero};
    bevelhost::RenderSettings s;
    s.band.width = 12.0;
    const bevelhost::PreparedShape p = bevelhost::prepareShape(ring, 2000, 370, s.band);
    for (int threads : {1, 0}) {
        bevelhost::limitHostThreads(threads);
        int calls = 0;
        try {
            bevelhost::drawPictureRows(p, s, [&](const bevelhost::PictureRows&) {
                if (++calls == 2) throw bevelhost::Error("the disk is full");
            });
            ADD_FAILURE() << "no failure, threads " << threads;
        } catch (const bevelhost::Error& e) {
            EXPECT_STREQ(e.what(), "the disk is full");
        }
        EXPECT_EQ(calls, 2) << threads;
    }
    bevelhost::limitHostThreads(0);
}

TEST(PictureRows, MapRowsMakeTheWholeMap) {
    const Shape square{{rectangle(30.25, 30.25, 1900.0, 300.0)}, FillRule::NonZero};
    for (auto placement : {bevelhost::BandPlacement::Inner, bevelhost::BandPlacement::Outer}) {
        bevelhost::BandOptions band;
        band.width = 20.0;
        band.placement = placement;
        const bevelhost::PreparedShape p = bevelhost::prepareShape(square, 1960, 360, band);
        const bevelhost::BevelMap whole = bevelhost::drawMap(p, 1, {70.0f, 40.0f});
        std::vector<uint16_t> positions;
        std::vector<uint8_t> intensities;
        bevelhost::drawMapRows(p, 1, {70.0f, 40.0f}, [&](const bevelhost::MapRows& r) {
            ASSERT_EQ(static_cast<size_t>(r.firstRow) * r.width, positions.size());
            const size_t n = static_cast<size_t>(r.rows) * r.width;
            positions.insert(positions.end(), r.positions, r.positions + n);
            intensities.insert(intensities.end(), r.intensities, r.intensities + n);
        });
        EXPECT_TRUE(positions == bevelhost::positionPlane(whole));
        EXPECT_TRUE(intensities == bevelhost::intensityPlane(whole));
    }
}

TEST(PictureRows, EnlargingSinkMakesTheEnlargedPicture) {
    bevelhost::Image small{3, 2, std::vector<uint8_t>(3 * 2 * 4)};
    for (size_t i = 0; i < small.rgba.size(); ++i) small.rgba[i] = static_cast<uint8_t>(i + 1);
    bevelhost::Image big{9, 6, std::vector<uint8_t>(9 * 6 * 4)};
    const bevelhost::PictureSink sink = bevelhost::enlargingSink(3, bevelhost::collectingSink(big));
    sink({3, 0, 1, small.rgba.data()});
    sink({3, 1, 1, small.rgba.data() + 12});
    EXPECT_EQ(big.rgba, bevelhost::enlarged(small, 3).rgba);
}

}  // namespace
