/*
 * Blurs the shading with a Gaussian split into two passes. SoftenWindow::blurAcross turns each
 * arriving row into weighted horizontal sums kept in across_, and SoftenWindow::soften adds those
 * sums down the columns and only then divides by the weights gathered along the way. across_ is a
 * sliding run of rows, extended at its end by blurAcross and shortened at its start by
 * dropRowsBefore. A row can be softened only while across_ still holds the rows within reach_ of
 * it.
 */
#include "picture/soften.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bevelhost/numbers.h"
#include "bevelhost/parallel.h"
#include "picture/shaded_pixels.h"
#include "picture/soften_window.h"

namespace bevelhost {

namespace {

using Weighted = SoftenWindow::Weighted;

// Fewer rows than this are not worth a thread.
constexpr int kRowsPerThread = 16;

// A Gaussian of standard deviation radius / 2, cut off at three of them.
std::vector<float> kernel(double radius) {
    const double sigma = radius / 2.0;
    // A radius of 4 gives sigma 2, reach 6 and 13 entries with the centre at index 6. The entries
    // are not scaled to sum to 1, because soften divides by weights gathered with the same
    // factors.
    const int reach = integerFrom<int>(std::ceil(3.0 * sigma));
    std::vector<float> k(static_cast<size_t>(2 * reach + 1));
    for (int i = -reach; i <= reach; ++i) {
        k[static_cast<size_t>(i + reach)] =
            static_cast<float>(std::exp(-(i * i) / (2.0 * sigma * sigma)));
    }
    return k;
}

}  // namespace

SoftenWindow::SoftenWindow(int width, int height, double radius)
    : width_(width), height_(height), kernel_(kernel(radius)) {
    reach_ = static_cast<int>(kernel_.size() / 2);
}

void SoftenWindow::blurAcross(const ShadedPixels& pixels, int end) {
    // Read before rows grows below, since acrossEnd is computed from it.
    const int first = acrossEnd();
    const int count = end - first;
    if (count <= 0) return;
    across_.rows += count;
    // Resized before the threads start, so the storage cannot move while each range writes its own
    // rows.
    across_.data.resize(static_cast<size_t>(across_.rows) * width_);
    const int w = width_;
    // Pixels without a colour of their own weigh nothing: the blur stays
    // within the shape and the edges keep their shading.
    forEachRange(count, kRowsPerThread, [&](int begin, int stop) {
        std::vector<Weighted> line(static_cast<size_t>(w));
        for (int y = first + begin; y < first + stop; ++y) {
            const size_t row = pixels.rowStart(y);
            for (int x = 0; x < w; ++x) {
                const size_t i = row + static_cast<size_t>(x);
                const ShadedPixels::Outside o =
                    pixels.keepsOutside ? pixels.outside[i] : ShadedPixels::Outside{};
                const float weight = pixels.own[i] ? 1.0f - o.share() : 0.0f;
                const Rgb c = pixels.colour[i];
                const float lightWeight = pixels.own[i] ? o.share() : 0.0f;
                // An own pixel with share 0.25, c.a 51 and c.r 200 gets weight 0.75, alpha 0.15
                // and a red sum of 30.
                const float alpha = weight * (c.a / 255.0f);
                line[static_cast<size_t>(x)] = {
                    {alpha * c.r, alpha * c.g, alpha * c.b},
                    weight,
                    alpha,
                    {pixels.own[i] ? o.highlight() : 0.0f, pixels.own[i] ? o.shadow() : 0.0f},
                    lightWeight};
            }
            Weighted* out = &across_.data[static_cast<size_t>(y - across_.firstRow) * w];
            for (int i = 0; i < w; ++i) {
                Weighted sum{{0, 0, 0}, 0};
                for (int j = std::max(0, i - reach_); j <= std::min(w - 1, i + reach_); ++j) {
                    sum.add(kernel_[static_cast<size_t>(j - i + reach_)],
                            line[static_cast<size_t>(j)]);
                }
                out[i] = sum;
            }
        }
    });
}

void SoftenWindow::soften(ShadedPixels& pixels, int first, int end) const {
    const int w = width_;
    forEachRange(end - first, kRowsPerThread, [&](int begin, int stop) {
        for (int y = first + begin; y < first + stop; ++y) {
            // Rows beyond the picture are left out, and the division by the weights makes up for
            // them. j0 must not lie before across_.firstRow, or the index below wraps.
            const int j0 = std::max(0, y - reach_), j1 = std::min(height_ - 1, y + reach_);
            const size_t row = pixels.rowStart(y);
            for (int x = 0; x < w; ++x) {
                const size_t i = row + static_cast<size_t>(x);
                if (!pixels.own[i]) continue;
                Weighted v{{0, 0, 0}, 0};
                for (int j = j0; j <= j1; ++j) {
                    v.add(kernel_[static_cast<size_t>(j - y + reach_)],
                          across_.data[static_cast<size_t>(j - across_.firstRow) * w + x]);
                }
                if (pixels.keepsOutside && pixels.outside[i].shareUnits > 0 &&
                    v.lightWeight > 0.0f) {
                    ShadedPixels::Outside& o = pixels.outside[i];
                    // The strengths' mean over the samples outside the
                    // outline, softened, times the pixel's own share there.
                    o = ShadedPixels::Outside::of(o.share(),
                                                  o.share() * (v.light[0] / v.lightWeight),
                                                  o.share() * (v.light[1] / v.lightWeight));
                }
                // With no weight inside the outline in reach there is nothing to average, so the
                // colour stays.
                if (v.w <= 0.0f) continue;
                const auto channel = [&](int c) {
                    if (v.a <= 0.0f) return uint8_t{0};
                    return integerFrom<uint8_t>(std::round(std::clamp(v.c[c] / v.a, 0.0f, 255.0f)));
                };
                // Sums of v.a 0.25 and v.w 0.5 give 127.5, stored as 128.
                const float alpha = std::clamp(255.0f * (v.a / v.w), 0.0f, 255.0f);
                pixels.colour[i] = {channel(0), channel(1), channel(2),
                                    integerFrom<uint8_t>(std::round(alpha))};
            }
        }
    });
}

void SoftenWindow::dropRowsBefore(int row) {
    // With firstRow 10 and 8 rows held, row 13 drops 3 and leaves 5 from row 13. acrossEnd stays
    // the same, so the next blurAcross continues where the last one stopped.
    const int gone = std::clamp(row - across_.firstRow, 0, across_.rows);
    across_.data.erase(across_.data.begin(),
                       across_.data.begin() + static_cast<std::ptrdiff_t>(gone) * width_);
    across_.firstRow += gone;
    across_.rows -= gone;
}

void soften(ShadedPixels& pixels, double radius) {
    // Written as a negation so that a NaN radius returns here too.
    if (!(radius > 0.0)) return;
    SoftenWindow window(pixels.width, pixels.firstRow + pixels.height, radius);
    window.blurAcross(pixels, pixels.endRow());
    window.soften(pixels, pixels.firstRow, pixels.endRow());
}

}  // namespace bevelhost
