// Fill opacity takes the face away from under the band's light: the
// highlight and the shadow keep their strength over what is left of it, and
// at 0 they are all there is (the glass look).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bevelhost/bevel_map.h"
#include "bevelhost/colours.h"
#include "bevelhost/coverage.h"
#include "bevelhost/render.h"
#include "host_support.h"
#include "one_sample_picture.h"
#include "picture/shade_table.h"
#include "picture/shaded_pixels.h"

namespace {

using namespace hosttest;
using bevelhost::BlendMode;
using bevelhost::FillRule;

// Four one-sample pixels: full light, full shade, the face level (100) and
// the face.
const bevelhost::BevelMap kFourPixels{
    4, 1, {10, 0, 0, 255, 10, 0, 0, 0, 10, 0, 0, 100, 0xFF, 0xFF, 0, 0}};
const bevelhost::Coverage kCovered{4, 1, {1, 1, 1, 1}, {255, 255, 255, 255}};

bevelhost::Image fourPixels(const bevelhost::Colours& colours) {
    return oneSamplePicture(kFourPixels, kCovered, colours, 100);
}

// A band lit like the face goes as clear as the face, full light and full
// shade keep their strength (75 %) over what is left, and the face colour's
// alpha still scales the whole shape.
TEST(FillOpacity, LeavesTheLightAndShade) {
    const struct {
        double fill;
        const char* face;
        uint8_t red[4], alpha[4];
    } cases[] = {
        {1.0, "#646464", {216, 25, 100, 100}, {255, 255, 255, 255}},
        {0.0, "#646464", {255, 0, 100, 100}, {191, 191, 0, 0}},
        // The light over half the face: 1 - 0.5 x 0.25 of alpha, and
        // 0.75 / 0.875 of the way from the face to white or black.
        {0.5, "#646464", {233, 14, 100, 100}, {223, 223, 128, 128}},
        {0.0, "#64646480", {255, 0, 100, 100}, {96, 96, 0, 0}},
        {0.5, "#64646480", {233, 14, 100, 100}, {112, 112, 64, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fill) + " " + c.face);
        bevelhost::Colours colours;  // screen and multiply at 75 %
        colours.face = bevelhost::parseColour(c.face);
        colours.fillOpacity = c.fill;
        const bevelhost::Image img = fourPixels(colours);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(img.rgba[x * 4], c.red[x]) << x;
            EXPECT_EQ(img.rgba[x * 4 + 3], c.alpha[x]) << x;
        }
    }
}

double blended(BlendMode mode, double under, double layer) {
    switch (mode) {
        case BlendMode::Normal:
            return layer;
        case BlendMode::Screen:
            return under + layer - under * layer;
        case BlendMode::Multiply:
            return under * layer;
        case BlendMode::Overlay:
            return under <= 0.5 ? 2 * under * layer : 1 - 2 * (1 - under) * (1 - layer);
    }
    return layer;
}

// A layer of colour `layer` and alpha `strength` in `mode` over a backdrop
// `under` of alpha `underAlpha`, as the compositing of blend modes puts it:
// the layer's colour is (1 - ab) Cs + ab B(Cb, Cs), laid over the backdrop.
// Straight colour and alpha, 0 to 255.
std::vector<int> composited(bevelhost::Rgb layer, BlendMode mode, double strength,
                            bevelhost::Rgb under, double underAlpha) {
    const double alpha = strength + underAlpha * (1 - strength);
    std::vector<int> out;
    const std::pair<uint8_t, uint8_t> channels[] = {
        {layer.r, under.r}, {layer.g, under.g}, {layer.b, under.b}};
    for (const auto& [cs, cb] : channels) {
        const double s = cs / 255.0, b = cb / 255.0;
        const double shown = (1 - underAlpha) * s + underAlpha * blended(mode, b, s);
        const double premultiplied = strength * shown + (1 - strength) * underAlpha * b;
        out.push_back(static_cast<int>(std::lround(255 * premultiplied / alpha)));
    }
    out.push_back(static_cast<int>(std::lround(255 * alpha)));
    return out;
}

// Half a face under coloured light in every mode: the full light and the
// full shade are the layers composited over it.
TEST(FillOpacity, HalfAFaceUnderTheLightOfEveryMode) {
    for (const BlendMode mode :
         {BlendMode::Normal, BlendMode::Screen, BlendMode::Multiply, BlendMode::Overlay}) {
        SCOPED_TRACE(static_cast<int>(mode));
        bevelhost::Colours colours;
        colours.face = {200, 80, 40};
        colours.highlight = {255, 240, 160};
        colours.shadow = {20, 0, 60};
        colours.highlightOpacity = 0.8;
        colours.shadowOpacity = 0.6;
        colours.highlightMode = colours.shadowMode = mode;
        colours.fillOpacity = 0.5;
        const bevelhost::Image img = fourPixels(colours);
        const auto pixel = [&](int x) {
            const uint8_t* p = &img.rgba[x * 4];
            return std::vector<int>{p[0], p[1], p[2], p[3]};
        };
        const auto near = [](const std::vector<int>& a, const std::vector<int>& b) {
            for (size_t k = 0; k < a.size(); ++k) {
                if (std::abs(a[k] - b[k]) > 1) return false;
            }
            return true;
        };
        const auto lit = composited(colours.highlight, mode, 0.8, colours.face, 0.5);
        const auto shaded = composited(colours.shadow, mode, 0.6, colours.face, 0.5);
        EXPECT_PRED2(near, pixel(0), lit);
        EXPECT_PRED2(near, pixel(1), shaded);
        EXPECT_EQ(pixel(3), (std::vector<int>{200, 80, 40, 128}));
    }
}

// Samples are averaged by their alphas: a pixel half clear face and half
// full light is the highlight's colour at half its alpha, not a mix with
// the face colour that is not there.
TEST(FillOpacity, ClearSamplesLendNoColour) {
    const uint8_t in = bevelhost::kInsideFlag | bevelhost::kOpenFlag;
    const uint8_t samples[16] = {0xFF, 0xFF, in, 0,   10,   0,    in, 255,
                                 10,   0,    in, 255, 0xFF, 0xFF, in, 0};
    bevelhost::Colours colours;
    colours.face = {0, 0, 200};
    colours.highlight = {255, 255, 0};
    colours.fillOpacity = 0.0;
    const bevelhost::ShadeTable shades(colours, 100);
    bevelhost::ShadedPixels pixels(1, 1);
    pixels.add(bevelhost::SampleTile{2, 0, 1, 0, 1, 2, samples}, shades);
    ASSERT_TRUE(pixels.own[0]);
    const bevelhost::Rgb c = pixels.colour[0];
    EXPECT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}), std::vector<int>({255, 255, 0, 96}));
}

// The whole render keeps the glass look through the samples and the
// softening, with the band inside the outline or across it: the face clear,
// the lit and the shaded band not, in the highlight's and the shadow's
// colours, and over a background the background where the face is.
TEST(FillOpacity, GlassThroughTheWholeRender) {
    const Shape s{{rectangle(8.25, 8.25, 40.0, 40.0)}, FillRule::NonZero};
    const struct {
        double soften;
        bevelhost::BandPlacement placement;
        bool background;
    } cases[] = {
        {0.0, bevelhost::BandPlacement::Inner, false},
        {2.0, bevelhost::BandPlacement::Inner, false},
        {0.0, bevelhost::BandPlacement::Emboss, false},
        {2.0, bevelhost::BandPlacement::Emboss, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.soften) + " " + std::to_string(int(c.placement)) + " " +
                     std::to_string(c.background));
        bevelhost::RenderSettings settings;
        settings.light = {0.0f, 45.0f};  // the left band lit fully, the right one shaded
        settings.band.width = 8.0;
        settings.band.placement = c.placement;
        settings.colours.face = {0, 0, 200};
        settings.colours.fillOpacity = 0.0;
        settings.softenPixels = c.soften;
        if (c.background) {
            settings.background.kind = bevelhost::Background::Kind::Colour;
            settings.background.colour = {128, 128, 128};
        }
        const bevelhost::Render r = bevelhost::renderShape(s, 56, 56, settings);
        const auto at = [&](int x, int y) { return &r.picture.rgba[(y * 56 + x) * 4]; };
        const int lit = c.placement == bevelhost::BandPlacement::Inner ? 11 : 8;
        const int shaded = 56 - 1 - lit;
        if (c.background) {
            EXPECT_EQ(std::vector<int>(at(28, 28), at(28, 28) + 4),
                      (std::vector<int>{128, 128, 128, 255}));
            EXPECT_GT(at(lit, 28)[0], 200);             // screened toward white
            EXPECT_LT(at(shaded, 28)[0], 60);           // multiplied toward black
            EXPECT_EQ(at(lit, 28)[0], at(lit, 28)[2]);  // none of the face's blue
            continue;
        }
        EXPECT_EQ(at(28, 28)[3], 0);
        EXPECT_GT(at(lit, 28)[3], 150);
        EXPECT_EQ(at(lit, 28)[0], 255);  // white, not the face's blue
        EXPECT_GT(at(shaded, 28)[3], 150);
        EXPECT_EQ(at(shaded, 28)[2], 0);  // black
    }
}

}  // namespace
