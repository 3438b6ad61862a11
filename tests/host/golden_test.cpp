// Whole renders compared pixel by pixel with committed reference pictures in
// tests/host/golden/ (a change in any facet, light, colour or control shows
// here, with the first pixel that differs).  The references were inspected by
// eye when they were taken; after a deliberate change, regenerate them with
// BEVELHOST_UPDATE_GOLDEN=1, look at them, and say why in the commit.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "bevelhost/demo_shapes.h"
#include "bevelhost/render.h"
#include "bevelhost/text.h"
#include "normal_colours.h"

namespace {

// Renders each listed case once and compares two results, the finished picture and the one-sample
// map, with PNG files named after the case. The parameterised test turns a GoldenCase into a shape
// and settings, lets adjust change the settings last, then places and renders the shape.
// compareWithReference reads the reference and reports through difference or, in update mode,
// writes the file and compares nothing. A case's name is also its test name, so it must be unique
// and hold only letters, digits and underscores.
struct GoldenCase {
    const char* name;
    const char* demo;  // or nullptr for text
    int style;
    float azimuth, tilt;
    double band;
    bool sunken;
    int samples;
    // Controls on top of the plain render.
    void (*adjust)(bevelhost::RenderSettings&);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in GoldenCase's namespace;
// without it a failure would show the struct's raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

std::string referencePath(const std::string& name) {
    return std::string(BEVEL_SOURCE_DIR) + "/tests/host/golden/" + name + ".png";
}

bool readPng(const std::string& path, bevelhost::Image& out) {
    png_image image;
    // libpng's simplified interface wants the structure cleared and its version set before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // This has to come after the begin call, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which works out the buffer from the format: four bytes per pixel here.
    image.format = PNG_FORMAT_RGBA;
    out = {static_cast<int>(image.width), static_cast<int>(image.height),
           std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
    // A row stride of 0 means rows packed without padding, as Image holds them. No background
    // colour is needed because the alpha channel is kept.
    return png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
}

bool writePng(const std::string& path, const bevelhost::Image& img) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(img.width);
    image.height = static_cast<png_uint_32>(img.height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, img.rgba.data(), 0, nullptr) != 0;
}

// The map's four bytes per pixel stored as the four channels of a picture.
bevelhost::Image mapAsImage(const bevelhost::BevelMap& map) {
    // The intensity is byte 3 and so becomes alpha: in a viewer, dark parts of the map look
    // transparent.
    return {map.width, map.height, map.bytes};
}

// Empty when the pictures are equal; else where and how they first differ.
std::string difference(const bevelhost::Image& want, const bevelhost::Image& got) {
    std::ostringstream out;
    // The sizes must be compared first, because the loop below indexes both buffers by the
    // reference's length.
    if (want.width != got.width || want.height != got.height) {
        out << "size " << got.width << "x" << got.height << ", reference " << want.width << "x"
            << want.height;
        return out.str();
    }
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < want.rgba.size(); i += 4) {
        // The increment runs only for a pixel that differs, so every difference is counted while
        // first keeps the offset of the earliest.
        if (std::memcmp(&want.rgba[i], &got.rgba[i], 4) != 0 && differing++ == 0) first = i;
    }
    if (differing == 0) return "";
    const size_t pixel = first / 4;
    const auto rgba = [&](const bevelhost::Image& img) {
        std::ostringstream s;
        // The unary plus promotes each uint8_t to int; otherwise the stream would print characters
        // instead of numbers.
        s << "(" << +img.rgba[first] << ", " << +img.rgba[first + 1] << ", " << +img.rgba[first + 2]
          << ", " << +img.rgba[first + 3] << ")";
        return s.str();
    };
    out << differing << " pixels differ; first at x " << pixel % want.width << ", y "
        << pixel / want.width << ": " << rgba(got) << ", reference " << rgba(want);
    return out.str();
}

void compareWithReference(const std::string& name, const bevelhost::Image& got) {
    const std::string path = referencePath(name);
    // Only the variable's presence counts, so setting it to 0 also overwrites the references.
    if (std::getenv("BEVELHOST_UPDATE_GOLDEN")) {
        ASSERT_TRUE(writePng(path, got)) << path;
        return;
    }
    bevelhost::Image want;
    // A fatal failure leaves only this function, so after an unreadable picture the caller still
    // goes on to compare the map.
    ASSERT_TRUE(readPng(path, want)) << "cannot read " << path;
    EXPECT_EQ(difference(want, got), "") << name;
}

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, RenderMatchesItsReference) {
    const GoldenCase& c = GetParam();
    const bevelhost::Shape shape = c.demo
                                       ? *bevelhost::demoShape(c.demo)
                                       : bevelhost::textShape(bevelhost::kDefaultFont, "Ag", 72.0);
    bevelhost::RenderSettings s;
    s.style = c.style;
    s.light = {c.azimuth, c.tilt};
    // This assignment replaces the whole band, putting the members not named here back to their
    // defaults, so it has to precede adjust, which may set the placement or the join.
    s.band = {c.band, c.sunken};
    s.samples = c.samples;
    s.oneSampleMap = true;
    // The colours the references were taken with: that every one keeps its
    // bytes shows that the old picture is still within reach.
    s.colours = hosttest::normalColours();
    // It runs after the plain colours are set, since star_controls replaces their modes and
    // opacities, and before placeOnCanvas, which is given the band that adjust may have changed.
    if (c.adjust) c.adjust(s);
    const bevelhost::Placement p = bevelhost::placeOnCanvas(shape, {}, {}, s.band);
    const bevelhost::Render r = bevelhost::renderShape(p.shape, p.width, p.height, s);
    compareWithReference(c.name, r.picture);
    compareWithReference(std::string(c.name) + "-map", mapAsImage(r.map));
}

TEST(GoldenHarness, NamesTheFirstDifferingPixel) {
    const bevelhost::Image a{3, 2, std::vector<uint8_t>(24, 10)};
    bevelhost::Image b = a;
    // Pixel 4 of a picture 3 wide is x = 4 % 3 = 1, y = 4 / 3 = 1, and offset 2 within it is blue.
    b.rgba[4 * 4 + 2] = 99;  // x 1, y 1, blue
    b.rgba[5 * 4] = 7;
    EXPECT_EQ(difference(a, a), "");
    EXPECT_EQ(difference(a, b),
              "2 pixels differ; first at x 1, y 1: (10, 10, 99, 10), reference (10, 10, 10, 10)");
    // The bytes are the same 24 as in a, so only the size check can tell the two apart.
    EXPECT_EQ(difference(a, bevelhost::Image{2, 3, a.rgba}), "size 2x3, reference 3x2");
}

// A new case needs both of its reference files, name.png and name-map.png, before it can pass.
INSTANTIATE_TEST_SUITE_P(
    Renders, Golden,
    testing::Values(GoldenCase{"star_plane", "star", 0, 45.0f, 30.0f, 12.0, false, 4, nullptr},
                    GoldenCase{"star_plane_one_sample", "star", 0, 45.0f, 30.0f, 12.0, false, 1,
                               nullptr},
                    GoldenCase{"ring_arc_sunken", "ring", 1, 135.0f, 40.0f, 20.0, true, 4, nullptr},
                    GoldenCase{"rounded_rect_triple_arc", "rounded-rect", 12, 300.0f, 25.0f, 28.0,
                               false, 3, nullptr},
                    GoldenCase{"text_bands_six", nullptr, 13, 90.0f, 50.0f, 6.0, false, 4, nullptr},
                    GoldenCase{"star_outer", "star", 0, 45.0f, 45.0f, 12.0, false, 4,
                               [](bevelhost::RenderSettings& s) {
                                   // The adjust member is a plain function pointer, so these
                                   // lambdas cannot capture anything.
                                   s.band.placement = bevelhost::BandPlacement::Outer;
                               }},
                    GoldenCase{"ring_pillow_round", "ring", 2, 120.0f, 40.0f, 18.0, false, 4,
                               [](bevelhost::RenderSettings& s) {
                                   s.band.placement = bevelhost::BandPlacement::Pillow;
                                   s.band.join = bevelhost::BandJoin::Round;
                               }},
                    GoldenCase{"star_controls", "star", 2, 45.0f, 30.0f, 16.0, false, 4,
                               [](bevelhost::RenderSettings& s) {
                                   s.depthPercent = 150.0;
                                   s.softenPixels = 3.0;
                                   s.colours.highlightMode = bevelhost::BlendMode::Screen;
                                   s.colours.highlightOpacity = 0.75;
                                   s.colours.shadowMode = bevelhost::BlendMode::Multiply;
                                   s.colours.shadowOpacity = 0.6;
                                   s.background.kind = bevelhost::Background::Kind::Colour;
                                   s.background.colour = {240, 236, 226};
                               }}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
