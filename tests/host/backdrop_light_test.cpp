// Bands outside the outline shade the backdrop: there they carry only the
// highlight and the shadow, with their strength as alpha, over whatever
// lies beneath; the face fills only the inside of the outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "bevelhost/coverage.h"
#include "bevelhost/face_level.h"
#include "bevelhost/render.h"
#include "host_support.h"

namespace {

using namespace hosttest;
using bevelhost::BandPlacement;
using bevelhost::BlendMode;
using bevelhost::FillRule;
using bevelhost::Rgb;

constexpr int kSide = 80;

// A square 32 pixels wide, its corners at quarter pixels.
Shape square() { return {{rectangle(24.25, 24.25, 32.0, 32.0)}, FillRule::NonZero}; }

bevelhost::RenderSettings outerSettings(int samples) {
    bevelhost::RenderSettings s;
    s.band.width = 8.0;
    s.band.placement = BandPlacement::Outer;
    s.light = {135.0f, 40.0f};
    s.samples = samples;
    s.colours.highlight = {255, 240, 200};
    s.colours.shadow = {20, 0, 60};
    s.colours.highlightOpacity = 0.8;
    s.colours.shadowOpacity = 0.6;
    return s;
}

struct Rgba {
    int r, g, b, a;
};

Rgba pixelOf(const bevelhost::Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::string text(Rgba c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

bool near(Rgba a, Rgba b, int levels) {
    return std::abs(a.r - b.r) <= levels && std::abs(a.g - b.g) <= levels &&
           std::abs(a.b - b.b) <= levels && std::abs(a.a - b.a) <= levels;
}

// The model: how strongly the highlight (above the face level) or the
// shadow (below it) shows at an intensity, as the layers panel of a raster
// editor puts it: how far the intensity lies from the level, times depth,
// times the layer's opacity and its colour's alpha.
struct Strength {
    bool highlight;
    double amount;
};

Strength strengthAt(int i, int level, const bevelhost::RenderSettings& s) {
    double lift = i >= level ? (level < 255 ? (i - level) / (255.0 - level) : 0.0)
                             : -(level - i) / static_cast<double>(level);
    lift = std::clamp(lift * s.depthPercent / 100.0, -1.0, 1.0);
    const bevelhost::Colours& c = s.colours;
    if (lift >= 0.0) return {true, lift * c.highlightOpacity * c.highlight.a / 255.0};
    return {false, -lift * c.shadowOpacity * c.shadow.a / 255.0};
}

double channelBlend(BlendMode mode, double under, double layer) {
    switch (mode) {
        case BlendMode::Screen:
            return 1.0 - (1.0 - under) * (1.0 - layer);
        case BlendMode::Multiply:
            return under * layer;
        default:
            return layer;
    }
}

// A light layer with `amount` of alpha over an opaque background: the
// blend in the layer's mode, that much of the way from the background.
Rgba overBackground(Rgb layer, BlendMode mode, double amount, Rgb under) {
    const auto channel = [&](int u, int l) {
        const double blended = 255.0 * channelBlend(mode, u / 255.0, l / 255.0);
        return static_cast<int>(std::lround(u + (blended - u) * amount));
    };
    return {channel(under.r, layer.r), channel(under.g, layer.g), channel(under.b, layer.b), 255};
}

struct BackdropCase {
    const char* name;
    bool background;
    BlendMode highlightMode, shadowMode;
    double depthPercent;
};

void PrintTo(const BackdropCase& c, std::ostream* os) { *os << c.name; }

class OuterBand : public testing::TestWithParam<BackdropCase> {};

// At one sample a pixel is its map pixel: each pixel of the band outside
// the outline is checked against the model, each pixel beyond the band is
// the backdrop itself, and the inside is what it was before the band
// reached outside (the same shape rendered with no outline to keep to).
TEST_P(OuterBand, ShowsOnlyTheLightOverTheBackdrop) {
    const BackdropCase& c = GetParam();
    bevelhost::RenderSettings s = outerSettings(1);
    s.colours.highlightMode = c.highlightMode;
    s.colours.shadowMode = c.shadowMode;
    s.depthPercent = c.depthPercent;
    const Rgb under{232, 224, 200};
    if (c.background) {
        s.background.kind = bevelhost::Background::Kind::Colour;
        s.background.colour = under;
    }
    const bevelhost::PreparedShape p = bevelhost::prepareShape(square(), kSide, kSide, s.band);
    ASSERT_TRUE(p.outline);
    const bevelhost::Image picture = bevelhost::drawPicture(p, s);
    bevelhost::PreparedShape unbound = p;
    unbound.outline.reset();
    const bevelhost::Image before = bevelhost::drawPicture(unbound, s);
    const bevelhost::BevelMap map = bevelhost::drawMap(p, s.style, s.light);
    const bevelhost::Coverage shape = bevelhost::computeCoverage(square(), kSide, kSide);
    const bevelhost::Coverage painted = bevelhost::computeCoverage(p.painted, kSide, kSide);
    const int level = bevelhost::faceLevel(s.light);
    const Rgba backdrop = c.background ? Rgba{under.r, under.g, under.b, 255} : Rgba{0, 0, 0, 0};
    int lit = 0, shaded = 0, clear = 0, beyond = 0, inside = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const size_t i = static_cast<size_t>(y) * kSide + x;
            const Rgba got = pixelOf(picture, x, y);
            const std::string where = "x " + std::to_string(x) + ", y " + std::to_string(y);
            if (painted.alpha[i] == 0) {
                ++beyond;
                if (c.background) {
                    ASSERT_TRUE(near(got, backdrop, 0)) << where << ": " << text(got);
                } else {
                    ASSERT_EQ(got.a, 0) << where;
                }
                continue;
            }
            if (shape.alpha[i] == 255) {
                ++inside;
                ASSERT_TRUE(near(got, pixelOf(before, x, y), 0)) << where << ": " << text(got);
                continue;
            }
            if (shape.alpha[i] != 0 || painted.alpha[i] != 255) continue;
            const uint8_t* m = &map.bytes[i * 4];
            const Strength st = bevelhost::positionOf(m) == bevelhost::kUnwrittenPosition
                                    ? Strength{true, 0.0}
                                    : strengthAt(bevelhost::intensityOf(m), level, s);
            const Rgb layer = st.highlight ? s.colours.highlight : s.colours.shadow;
            const BlendMode mode = st.highlight ? c.highlightMode : c.shadowMode;
            const int alpha = static_cast<int>(std::lround(255.0 * st.amount));
            if (alpha == 0) {
                ++clear;
                if (c.background) {
                    ASSERT_TRUE(near(got, backdrop, 0)) << where << ": " << text(got);
                } else {
                    ASSERT_EQ(got.a, 0) << where;
                }
                continue;
            }
            ++(st.highlight ? lit : shaded);
            // Over nothing the layer's mode has nothing to combine with: its
            // own colour shows, as normal.
            const Rgba want = c.background ? overBackground(layer, mode, st.amount, under)
                                           : Rgba{layer.r, layer.g, layer.b, alpha};
            ASSERT_TRUE(near(got, want, 1))
                << where << ": " << text(got) << ", want " << text(want);
        }
    }
    EXPECT_GT(beyond, 0);
    EXPECT_GT(inside, 0);
    if (c.depthPercent == 0.0) {
        EXPECT_EQ(lit + shaded, 0);
        EXPECT_GT(clear, 0);
    } else {
        EXPECT_GT(lit, 0);
        EXPECT_GT(shaded, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Backdrops, OuterBand,
    testing::Values(
        BackdropCase{"transparent", false, BlendMode::Normal, BlendMode::Normal, 100},
        BackdropCase{"transparent_screen_multiply", false, BlendMode::Screen, BlendMode::Multiply,
                     100},
        BackdropCase{"background", true, BlendMode::Normal, BlendMode::Normal, 100},
        BackdropCase{"background_screen_multiply", true, BlendMode::Screen, BlendMode::Multiply,
                     140},
        BackdropCase{"face_level_transparent", false, BlendMode::Normal, BlendMode::Normal, 0},
        BackdropCase{"face_level_background", true, BlendMode::Normal, BlendMode::Normal, 0}),
    [](const testing::TestParamInfo<BackdropCase>& info) { return std::string(info.param.name); });

// The inside of the outline keeps its bytes wherever the band reaches out:
// every pixel whose neighbours all lie inside is what it was before.
TEST(OuterBand, InsideKeepsItsPixelsForEveryPlacement) {
    for (BandPlacement placement :
         {BandPlacement::Outer, BandPlacement::Emboss, BandPlacement::Pillow}) {
        bevelhost::RenderSettings s = outerSettings(4);
        s.band.placement = placement;
        const bevelhost::PreparedShape p = bevelhost::prepareShape(square(), kSide, kSide, s.band);
        bevelhost::PreparedShape unbound = p;
        unbound.outline.reset();
        const bevelhost::Image now = bevelhost::drawPicture(p, s);
        const bevelhost::Image before = bevelhost::drawPicture(unbound, s);
        const bevelhost::Coverage shape = bevelhost::computeCoverage(square(), kSide, kSide);
        int compared = 0, changed = 0;
        for (int y = 1; y + 1 < kSide; ++y) {
            for (int x = 1; x + 1 < kSide; ++x) {
                bool within = true;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        within = within && shape.alpha[(y + dy) * kSide + x + dx] == 255;
                    }
                }
                if (!within) {
                    changed += !near(pixelOf(now, x, y), pixelOf(before, x, y), 0);
                    continue;
                }
                ++compared;
                ASSERT_TRUE(near(pixelOf(now, x, y), pixelOf(before, x, y), 0))
                    << static_cast<int>(placement) << " at x " << x << ", y " << y;
            }
        }
        EXPECT_GT(compared, 0);
        EXPECT_GT(changed, 0);  // outside, the band is no longer the face's
    }
}

// Antialiasing across the outline averages in premultiplied terms: a pixel
// three quarters inside shows three quarters of the face and a quarter of
// the band's light beside it, with no dark or light fringe.
TEST(OuterBand, OutlinePixelsAverageFaceAndLight) {
    for (bool background : {false, true}) {
        bevelhost::RenderSettings s = outerSettings(4);
        const Rgb under{232, 224, 200};
        if (background) {
            s.background.kind = bevelhost::Background::Kind::Colour;
            s.background.colour = under;
        }
        const Rgb face = s.colours.face;
        const bevelhost::Image img = bevelhost::renderShape(square(), kSide, kSide, s).picture;
        for (int x = 30; x < 50; ++x) {
            // The top edge lies at y 24.25: row 24 is three quarters inside.
            const Rgba light = pixelOf(img, x, 22);  // the band above, wholly outside
            const Rgba edge = pixelOf(img, x, 24);
            const double la = light.a / 255.0;
            const double alpha = 0.75 + 0.25 * la;
            const auto channel = [&](int f, int l) {
                return static_cast<int>(std::lround((0.75 * f + 0.25 * la * l) / alpha));
            };
            const Rgba want{channel(face.r, light.r), channel(face.g, light.g),
                            channel(face.b, light.b), static_cast<int>(std::lround(255.0 * alpha))};
            EXPECT_TRUE(near(edge, want, 2))
                << "x " << x << ": " << text(edge) << ", want " << text(want);
            EXPECT_EQ(pixelOf(img, x, 26).r, face.r);
        }
    }
}

// Where two shapes' outer bands meet, the light runs on across the meeting
// line: no seam, and no shadow laid twice.
TEST(OuterBand, NeighboursBandsMeetWithoutASeam) {
    const Shape two{{rectangle(10.25, 20.25, 24.0, 40.0), rectangle(46.25, 20.25, 24.0, 40.0)},
                    FillRule::NonZero};
    for (bool background : {false, true}) {
        bevelhost::RenderSettings s = outerSettings(4);
        s.light = {90.0f, 40.0f};  // from the top: the sides facing each other alike
        if (background) {
            s.background.kind = bevelhost::Background::Kind::Colour;
            s.background.colour = {232, 224, 200};
        }
        const bevelhost::Image img = bevelhost::renderShape(two, kSide, kSide, s).picture;
        for (int y = 30; y < 50; ++y) {
            // The gap runs from x 34.25 to 46.25, both bands 8 wide.
            for (int x = 35; x < 45; ++x) {
                const Rgba a = pixelOf(img, x, y), b = pixelOf(img, x + 1, y);
                ASSERT_TRUE(near(a, b, 3))
                    << "x " << x << ", y " << y << ": " << text(a) << " beside " << text(b);
            }
            // The meeting pixels are no darker than a band alone.
            EXPECT_TRUE(near(pixelOf(img, 40, y), pixelOf(img, 36, y), 3)) << y;
        }
        EXPECT_NE(pixelOf(img, 40, 40).a, 0);
    }
}

}  // namespace
