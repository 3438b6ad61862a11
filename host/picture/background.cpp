#include "bevelhost/background.h"

#include <cmath>

#include "bevelhost/numbers.h"

namespace bevelhost {

namespace {

// `top` with alpha `topAlpha` over `under` (RGBA, not premultiplied).
void over(const uint8_t* top, uint8_t topAlpha, const uint8_t* under, uint8_t* out) {
    const double a = topAlpha / 255.0;
    const double ua = under[3] / 255.0;
    const double outA = a + ua * (1.0 - a);
    if (outA == 0.0) return;
    for (int k = 0; k < 3; ++k) {
        out[k] = integerFrom<uint8_t>(std::round((top[k] * a + under[k] * ua * (1.0 - a)) / outA));
    }
    out[3] = integerFrom<uint8_t>(std::round(outA * 255.0));
}

}  // namespace

void layOverRows(uint8_t* rgba, int width, int firstRow, int rows, const Background& background) {
    if (background.kind == Background::Kind::None) return;
    const Image& under = background.picture;
    for (int r = 0; r < rows; ++r) {
        const int y = firstRow + r;
        for (int x = 0; x < width; ++x) {
            uint8_t* d = rgba + (static_cast<size_t>(r) * width + x) * 4;
            uint8_t b[4] = {background.colour.r, background.colour.g, background.colour.b,
                            background.colour.a};
            if (background.kind == Background::Kind::Picture) {
                const size_t j =
                    (static_cast<size_t>(y % under.height) * under.width + x % under.width) * 4;
                for (int k = 0; k < 4; ++k) b[k] = under.rgba[j + static_cast<size_t>(k)];
            }
            const uint8_t top[4] = {d[0], d[1], d[2], d[3]};
            over(top, d[3], b, d);
        }
    }
}

void layOver(Image& picture, const Background& background) {
    layOverRows(picture.rgba.data(), picture.width, 0, picture.height, background);
}

void paintFlat(Image& canvas, const Coverage& coverage, Rgb colour) {
    const uint8_t top[4] = {colour.r, colour.g, colour.b, 0};
    for (size_t i = 0; i < coverage.alpha.size(); ++i) {
        if (coverage.alpha[i] == 0) continue;
        uint8_t* d = &canvas.rgba[i * 4];
        const uint8_t under[4] = {d[0], d[1], d[2], d[3]};
        over(top, coverage.alpha[i], under, d);
    }
}

}  // namespace bevelhost
