#include <algorithm>
#include <cmath>
#include <vector>

#include "bevelhost/compose.h"

namespace bevelhost {

namespace {

// Colour sums and weight of one pixel.
struct Weighted {
    float c[3];
    float w;
};

// A Gaussian of standard deviation radius / 2, cut off at three of them.
std::vector<float> kernel(double radius) {
    const double sigma = radius / 2.0;
    const int reach = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<float> k(static_cast<size_t>(2 * reach + 1));
    for (int i = -reach; i <= reach; ++i) {
        k[static_cast<size_t>(i + reach)] =
            static_cast<float>(std::exp(-(i * i) / (2.0 * sigma * sigma)));
    }
    return k;
}

// One pass along rows (step 1) or columns (step width) of `from` into `to`.
void pass(const std::vector<Weighted>& from, std::vector<Weighted>& to, int width, int height,
          bool alongRows, const std::vector<float>& k) {
    const int reach = static_cast<int>(k.size() / 2);
    const int length = alongRows ? width : height;
    const int lines = alongRows ? height : width;
    const size_t step = alongRows ? 1 : static_cast<size_t>(width);
    for (int line = 0; line < lines; ++line) {
        const size_t start = alongRows ? static_cast<size_t>(line) * width : line;
        for (int i = 0; i < length; ++i) {
            Weighted sum{{0, 0, 0}, 0};
            for (int j = std::max(0, i - reach); j <= std::min(length - 1, i + reach); ++j) {
                const Weighted& v = from[start + static_cast<size_t>(j) * step];
                const float f = k[static_cast<size_t>(j - i + reach)];
                for (int c = 0; c < 3; ++c) sum.c[c] += f * v.c[c];
                sum.w += f * v.w;
            }
            to[start + static_cast<size_t>(i) * step] = sum;
        }
    }
}

}  // namespace

void soften(ShadedPixels& pixels, double radius) {
    if (!(radius > 0.0)) return;
    const std::vector<float> k = kernel(radius);
    // Pixels without a colour of their own weigh nothing: the blur stays
    // within the shape and the edges keep their shading.
    std::vector<Weighted> a(pixels.colour.size()), b(pixels.colour.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const float w = pixels.own[i] ? 1.0f : 0.0f;
        const Rgb c = pixels.colour[i];
        a[i] = {{w * c.r, w * c.g, w * c.b}, w};
    }
    pass(a, b, pixels.width, pixels.height, true, k);
    pass(b, a, pixels.width, pixels.height, false, k);
    for (size_t i = 0; i < a.size(); ++i) {
        if (!pixels.own[i] || a[i].w <= 0.0f) continue;
        const auto channel = [&](int c) {
            return static_cast<uint8_t>(std::lround(std::clamp(a[i].c[c] / a[i].w, 0.0f, 255.0f)));
        };
        pixels.colour[i] = {channel(0), channel(1), channel(2)};
    }
}

}  // namespace bevelhost
