// Coverage counts the pixels that a sub-row's span covers whole and sums
// only the partly covered ones: the alphas must be those of adding every
// overlap of every span, sub-row after sub-row, as a plain model does here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bevelhost/coverage.h"
#include "draw/filled_spans.h"

namespace {

using bevelhost::Shape;

constexpr int kSubRows = 16;

// Every overlap of every span added in turn, pixel by pixel.
std::vector<uint8_t> modelAlpha(const Shape& shape, int width, int height) {
    const std::vector<bevelhost::spans::Edge> edges = bevelhost::spans::edgesOf(shape);
    std::vector<const bevelhost::spans::Edge*> all;
    for (const auto& e : edges) all.push_back(&e);
    std::vector<bevelhost::spans::Crossing> scratch;
    std::vector<uint8_t> alpha(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        std::vector<double> sum(static_cast<size_t>(width), 0.0);
        for (int s = 0; s < kSubRows; ++s) {
            const double sy = y + (s + 0.5) / kSubRows;
            bevelhost::spans::filledSpans(
                all, sy, shape.fillRule, scratch, [&](double x0, double x1) {
                    x0 = std::max(x0, 0.0);
                    x1 = std::min(x1, static_cast<double>(width));
                    for (int i = 0; i < width && x0 < x1; ++i) {
                        const double o = std::min(x1, i + 1.0) - std::max(x0, double(i));
                        if (o > 0.0) sum[size_t(i)] += o;
                    }
                });
        }
        for (int i = 0; i < width; ++i) {
            const double a = std::round(255.0 * sum[size_t(i)] / kSubRows);
            alpha[size_t(y) * width + i] = static_cast<uint8_t>(std::clamp(a, 0.0, 255.0));
        }
    }
    return alpha;
}

// Random polygons with corners on whole pixels, on halves and anywhere,
// some reaching off the canvas, under both fill rules.
TEST(CoverageSums, AlphaIsEveryOverlapAddedInOrder) {
    std::mt19937 random(5);
    for (int round = 0; round < 60; ++round) {
        const int side = 8 + static_cast<int>(random() % 90);
        std::uniform_real_distribution<double> at(-4.0, side + 4.0);
        Shape shape;
        shape.fillRule = round % 2 ? bevelhost::FillRule::EvenOdd : bevelhost::FillRule::NonZero;
        const int contours = 1 + static_cast<int>(random() % 3);
        for (int c = 0; c < contours; ++c) {
            bevelhost::Contour contour;
            const int corners = 3 + static_cast<int>(random() % 25);
            for (int k = 0; k < corners; ++k) {
                double x = at(random), y = at(random);
                if (round % 3 == 0) x = std::round(x), y = std::round(y);
                if (round % 3 == 1) x = std::round(2 * x) / 2, y = std::round(2 * y) / 2;
                contour.push_back({x, y});
            }
            shape.contours.push_back(contour);
        }
        const bevelhost::Coverage cov = bevelhost::computeCoverage(shape, side, side);
        ASSERT_EQ(cov.alpha, modelAlpha(shape, side, side)) << "round " << round;
    }
}

}  // namespace
