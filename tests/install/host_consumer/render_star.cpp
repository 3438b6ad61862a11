// Renders the demo star through the installed host's public headers, writes
// it as a PNG file and reads it back; prints what it saw and fails on any
// picture that cannot be the star.
#include <bevelhost/demo_shapes.h>
#include <bevelhost/error.h>
#include <bevelhost/png_reader.h>
#include <bevelhost/png_writer.h>
#include <bevelhost/render.h>

#include <cstddef>
#include <cstdio>

namespace {

struct AlphaCounts {
    std::size_t opaque = 0;
    std::size_t clear = 0;
};

AlphaCounts countAlpha(const bevelhost::Image& picture) {
    AlphaCounts counts;
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) {
        if (picture.rgba[i] == 255) ++counts.opaque;
        if (picture.rgba[i] == 0) ++counts.clear;
    }
    return counts;
}

int fail(const char* what) {
    std::fprintf(stderr, "render_star: %s\n", what);
    return 1;
}

}  // namespace

int main() try {
    const auto star = bevelhost::demoShape("star");
    if (!star) return fail("no demo star");
    const bevelhost::Placement placed = bevelhost::placeWithMargin(*star, bevelhost::kFitMargin);
    const bevelhost::Render render =
        bevelhost::renderShape(placed.shape, placed.width, placed.height, {});
    const bevelhost::Image& picture = render.picture;

    if (picture.width != placed.width || picture.height != placed.height)
        return fail("the picture is not the canvas's size");
    // The star spans 310 pixels across its points, plus the margins.
    if (picture.width < 310 || picture.height < 290) return fail("the canvas misses the star");
    if (picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
        return fail("the picture's pixels do not fill it");
    // Without a background the star's inside is opaque and the room between
    // its points clear.
    const AlphaCounts counts = countAlpha(picture);
    const std::size_t pixels = static_cast<std::size_t>(picture.width) * picture.height;
    if (counts.opaque < pixels / 4) return fail("too few opaque pixels");
    if (counts.clear < pixels / 4) return fail("too few clear pixels");

    bevelrender::writeRgbaPng("star.png", picture);
    const bevelhost::Image read = bevelrender::readRgbaPng("star.png");
    if (read.width != picture.width || read.height != picture.height || read.rgba != picture.rgba)
        return fail("the PNG file does not hold the picture");

    std::printf("star %dx%d, %zu opaque and %zu clear pixels\n", picture.width, picture.height,
                counts.opaque, counts.clear);
    return 0;
} catch (const bevelhost::Error& e) {
    return fail(e.what());
}
