/*
 * Splits each quad into trapezoids when the painter is constructed and keeps them with the ends of
 * the quad's gradient line, so that paint only creates a gradient and composites the stored
 * trapezoids. The target image wraps the caller's pixels, which must outlive the painter. The
 * workload is read only by the constructor, so later changes to it do not reach paint.
 */
#include "pixman_baseline.h"

#include <pixman.h>

#include <algorithm>

namespace bench {

struct PixmanPainter::FacetTraps {
    std::vector<pixman_trapezoid_t> traps;
    pixman_point_fixed_t from, to;  // the gradient line
};

namespace {

struct Point {
    int32_t x, y;
};

// x of the line a-b at y, a.y != b.y.
double xAt(Point a, Point b, double y) { return a.x + (b.x - a.x) * (y - a.y) / double(b.y - a.y); }

pixman_line_fixed_t lineOf(Point a, Point b) {
    if (a.y > b.y) std::swap(a, b);
    return {{a.x, a.y}, {b.x, b.y}};
}

// Even-odd trapezoids of a quad: between consecutive corner heights the
// sides that cross the slab, paired left to right.
std::vector<pixman_trapezoid_t> trapezoidsOf(const Quad& q) {
    Point p[4];
    std::vector<int32_t> heights;
    for (int i = 0; i < 4; ++i) {
        p[i] = {q.points[2 * i], q.points[2 * i + 1]};
        heights.push_back(p[i].y);
    }
    std::sort(heights.begin(), heights.end());
    // Equal heights are merged, so every slab has top < bottom; an axis-aligned rectangle leaves
    // two heights and one slab.
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    std::vector<pixman_trapezoid_t> traps;
    for (size_t h = 0; h + 1 < heights.size(); ++h) {
        const int32_t top = heights[h], bottom = heights[h + 1];
        // Sides can share a corner at the top or bottom of a slab, where their x would tie, so
        // they are ordered by their x at mid-height.
        const double middle = 0.5 * (double(top) + double(bottom));
        struct Crossing {
            double x;
            Point a, b;
        };
        std::vector<Crossing> crossings;
        for (int i = 0; i < 4; ++i) {
            const Point a = p[i], b = p[(i + 1) % 4];
            // A side counts only if it spans the whole slab. Horizontal sides never do, which
            // keeps xAt from dividing by zero.
            if (std::min(a.y, b.y) <= top && std::max(a.y, b.y) >= bottom) {
                crossings.push_back({xAt(a, b, middle), a, b});
            }
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            traps.push_back({top, bottom, lineOf(crossings[i].a, crossings[i].b),
                             lineOf(crossings[i + 1].a, crossings[i + 1].b)});
        }
    }
    return traps;
}

pixman_point_fixed_t fixedPoint(double x, double y) {
    return {pixman_double_to_fixed(x), pixman_double_to_fixed(y)};
}

}  // namespace

PixmanPainter::PixmanPainter(uint32_t* pixels, int32_t width, int32_t height, const Workload& w)
    : target_(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels, width * 4)) {
    for (const Quad& q : w.quads) {
        const GradientLine g = gradientLineOf(q);
        facets_.push_back({trapezoidsOf(q), fixedPoint(g.x0, g.y0), fixedPoint(g.x1, g.y1)});
    }
}

PixmanPainter::~PixmanPainter() { pixman_image_unref(target_); }

void PixmanPainter::paint() {
    // 0x3333 is 0.2 of 0xFFFF and 0xE666 is about 0.9, matching the two greys of the cairo
    // baseline.
    const pixman_gradient_stop_t stops[2] = {
        {pixman_double_to_fixed(0.0), {0x3333, 0x3333, 0x3333, 0xFFFF}},
        {pixman_double_to_fixed(1.0), {0xE666, 0xE666, 0xE666, 0xFFFF}}};
    for (const FacetTraps& f : facets_) {
        pixman_image_t* gradient = pixman_image_create_linear_gradient(&f.from, &f.to, stops, 2);
        pixman_composite_trapezoids(PIXMAN_OP_OVER, gradient, target_, PIXMAN_a1, 0, 0, 0, 0,
                                    static_cast<int>(f.traps.size()), f.traps.data());
        pixman_image_unref(gradient);
    }
}

}  // namespace bench
