// Whole renders compared by a digest of their pixels (not of any PNG
// encoding): a change in any facet, any light or any colour shows here.
// The expected pictures were inspected by eye when these digests were taken;
// regenerate them with BEVELHOST_PRINT_DIGESTS=1 after a deliberate change.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "bevelhost/demo_shapes.h"
#include "bevelhost/render.h"
#include "bevelhost/text.h"

namespace {

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

struct GoldenCase {
    const char* name;
    const char* demo;  // or nullptr for text
    int style;
    float azimuth, tilt;
    double band;
    bool sunken;
    uint64_t pictureDigest;
    uint64_t mapDigest;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, RenderMatches) {
    const GoldenCase& c = GetParam();
    const bevelhost::Shape shape = c.demo
                                       ? *bevelhost::demoShape(c.demo)
                                       : bevelhost::textShape(bevelhost::kDefaultFont, "Ag", 72.0);
    const bevelhost::Placement p = bevelhost::placeWithMargin(shape, 8.0);
    bevelhost::RenderSettings s;
    s.style = c.style;
    s.light = {c.azimuth, c.tilt};
    s.band = {c.band, c.sunken};
    const bevelhost::Render r = bevelhost::renderShape(p.shape, p.width, p.height, s);
    const uint64_t picture = fnv1a(r.picture.rgba);
    const uint64_t map = fnv1a(r.map.bytes);
    if (std::getenv("BEVELHOST_PRINT_DIGESTS")) {
        std::printf("%s: 0x%016llxull, 0x%016llxull\n", c.name,
                    static_cast<unsigned long long>(picture), static_cast<unsigned long long>(map));
    }
    EXPECT_EQ(picture, c.pictureDigest);
    EXPECT_EQ(map, c.mapDigest);
}

INSTANTIATE_TEST_SUITE_P(
    Renders, Golden,
    testing::Values(GoldenCase{"star_plane", "star", 0, 45.0f, 30.0f, 12.0, false,
                               0x71ad4b4a1b749a06ull, 0xa60db594bcf1091eull},
                    GoldenCase{"ring_arc_sunken", "ring", 1, 135.0f, 40.0f, 20.0, true,
                               0x4247e5d2ba83bd6full, 0x7d9ff9be97a4e810ull},
                    GoldenCase{"rounded_rect_triple_arc", "rounded-rect", 12, 300.0f, 25.0f, 28.0,
                               false, 0xe6b3b5ee4bac1274ull, 0xf1eb73f55b7638f8ull},
                    GoldenCase{"text_bands_six", nullptr, 13, 90.0f, 50.0f, 6.0, false,
                               0x9cb4fb1c149d7ce6ull, 0xffcd13957a2959abull}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
