/*
 * Lays translucent pixels over a background, or a flat colour over a canvas. backgroundPixel finds
 * what the background shows at a position, layOverRows blends each pixel of a strip over that, and
 * layOver does so for a whole picture. Pixels are four bytes, RGBA, and results replace the
 * picture's own bytes.
 */
#include "bevelhost/background.h"

#include <cmath>

#include "bevelhost/numbers.h"

namespace bevelhost {

namespace {

// `top` with alpha `topAlpha` over `under` (RGBA, not premultiplied).
void over(const uint8_t* top, uint8_t topAlpha, const uint8_t* under, uint8_t* out) {
    const double a = topAlpha / 255.0;
    const double ua = under[3] / 255.0;
    // The under layer counts only as far as the top lets it through. Black at alpha 128 over
    // opaque white gives 255 * (1 - 128 / 255) = 127, with alpha 255.
    const double outA = a + ua * (1.0 - a);
    // Both layers are fully transparent: dividing by outA would fail, so `out` stays as it is.
    if (outA == 0.0) return;
    for (int k = 0; k < 3; ++k) {
        out[k] = integerFrom<uint8_t>(std::round((top[k] * a + under[k] * ua * (1.0 - a)) / outA));
    }
    out[3] = integerFrom<uint8_t>(std::round(outA * 255.0));
}

}  // namespace

Rgb backgroundPixel(const Background& background, int x, int y) {
    switch (background.kind) {
        case Background::Kind::None:
            return {0, 0, 0, 0};
        case Background::Kind::Colour:
            return background.colour;
        case Background::Kind::Picture:
            break;
    }
    const Image& under = background.picture;
    // The picture repeats in both directions: with a width of 100, x = 250 reads column 50. Its
    // sides must not be 0.
    const size_t j = (static_cast<size_t>(y % under.height) * under.width + x % under.width) * 4;
    return {under.rgba[j], under.rgba[j + 1], under.rgba[j + 2], under.rgba[j + 3]};
}

void layOverRows(uint8_t* rgba, int width, int firstRow, int rows, const Background& background) {
    if (background.kind == Background::Kind::None) return;
    for (int r = 0; r < rows; ++r) {
        const int y = firstRow + r;
        for (int x = 0; x < width; ++x) {
            uint8_t* d = rgba + (static_cast<size_t>(r) * width + x) * 4;
            const Rgb c = backgroundPixel(background, x, y);
            const uint8_t b[4] = {c.r, c.g, c.b, c.a};
            const uint8_t top[4] = {d[0], d[1], d[2], d[3]};
            over(top, d[3], b, d);
        }
    }
}

void layOver(Image& picture, const Background& background) {
    layOverRows(picture.rgba.data(), picture.width, 0, picture.height, background);
}

void paintFlat(Image& canvas, const Coverage& coverage, Rgb colour) {
    // The last byte is unused, since over takes the alpha as its own argument, here the coverage.
    const uint8_t top[4] = {colour.r, colour.g, colour.b, 0};
    for (size_t i = 0; i < coverage.alpha.size(); ++i) {
        if (coverage.alpha[i] == 0) continue;
        uint8_t* d = &canvas.rgba[i * 4];
        const uint8_t under[4] = {d[0], d[1], d[2], d[3]};
        over(top, coverage.alpha[i], under, d);
    }
}

}  // namespace bevelhost
