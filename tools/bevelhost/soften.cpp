#include <algorithm>
#include <cmath>
#include <vector>

#include "bevelhost/compose.h"
#include "bevelhost/numbers.h"

namespace bevelhost {

namespace {

// Colour sums and weight of one pixel.
struct Weighted {
    float c[3];
    float w;

    void add(float f, const Weighted& v) {
        for (int k = 0; k < 3; ++k) c[k] += f * v.c[k];
        w += f * v.w;
    }
};

// A Gaussian of standard deviation radius / 2, cut off at three of them.
std::vector<float> kernel(double radius) {
    // Radius 4 gives sigma 2, reach 6 and 13 weights, from about 0.011 at the ends to 1 in the
    // middle. They need not add up to 1, since soften divides by the weight gathered. The radius
    // must be above 0, or the exponent would divide by zero.
    const double sigma = radius / 2.0;
    const int reach = integerFrom<int>(std::ceil(3.0 * sigma));
    std::vector<float> k(static_cast<size_t>(2 * reach + 1));
    for (int i = -reach; i <= reach; ++i) {
        k[static_cast<size_t>(i + reach)] =
            static_cast<float>(std::exp(-(i * i) / (2.0 * sigma * sigma)));
    }
    return k;
}

// `line` blurred by the kernel into `out`, both `length` long.
void blurLine(const Weighted* line, size_t step, int length, const std::vector<float>& k,
              Weighted* out, size_t outStep) {
    const int reach = static_cast<int>(k.size() / 2);
    for (int i = 0; i < length; ++i) {
        Weighted sum{{0, 0, 0}, 0};
        for (int j = std::max(0, i - reach); j <= std::min(length - 1, i + reach); ++j) {
            sum.add(k[static_cast<size_t>(j - i + reach)], line[static_cast<size_t>(j) * step]);
        }
        out[static_cast<size_t>(i) * outStep] = sum;
    }
}

}  // namespace

void soften(ShadedPixels& pixels, double radius) {
    if (!(radius > 0.0)) return;
    const std::vector<float> k = kernel(radius);
    const int w = pixels.width, h = pixels.height;
    // Pixels without a colour of their own weigh nothing: the blur stays
    // within the shape and the edges keep their shading.  Rows first into
    // one buffer, then each column back into the pixels.
    std::vector<Weighted> rows(pixels.colour.size());
    std::vector<Weighted> line(static_cast<size_t>(std::max(w, h)));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const float weight = pixels.own[i] ? 1.0f : 0.0f;
            const Rgb c = pixels.colour[i];
            line[static_cast<size_t>(x)] = {{weight * c.r, weight * c.g, weight * c.b}, weight};
        }
        blurLine(line.data(), 1, w, k, &rows[static_cast<size_t>(y) * w], 1);
    }
    for (int x = 0; x < w; ++x) {
        blurLine(&rows[static_cast<size_t>(x)], static_cast<size_t>(w), h, k, line.data(), 1);
        for (int y = 0; y < h; ++y) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const Weighted& v = line[static_cast<size_t>(y)];
            if (!pixels.own[i] || v.w <= 0.0f) continue;
            const auto channel = [&](int c) {
                return integerFrom<uint8_t>(std::round(std::clamp(v.c[c] / v.w, 0.0f, 255.0f)));
            };
            pixels.colour[i] = {channel(0), channel(1), channel(2)};
        }
    }
}

}  // namespace bevelhost
