/*
 * Fills each quad of a workload with cairo as a closed four-corner path, painted by a linear
 * gradient made for that quad. The constructor wraps the caller's pixels without copying them, so
 * they must outlive the painter, and it sets antialiasing and the fill rule once for all later
 * paint calls.
 */
#include "cairo_baseline.h"

#include <cairo.h>

namespace bench {

CairoPainter::CairoPainter(uint32_t* pixels, int32_t width, int32_t height)
    : surface_(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
}

CairoPainter::~CairoPainter() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void CairoPainter::paint(const Workload& w) {
    // Corner coordinates are 16.16 fixed point, so 98304 becomes 1.5 pixels.
    constexpr double kOne = 1.0 / 65536.0;
    for (const Quad& q : w.quads) {
        cairo_new_path(cr_);
        cairo_move_to(cr_, q.points[0] * kOne, q.points[1] * kOne);
        for (int i = 1; i < 4; ++i)
            cairo_line_to(cr_, q.points[2 * i] * kOne, q.points[2 * i + 1] * kOne);
        cairo_close_path(cr_);
        const GradientLine g = gradientLineOf(q);
        cairo_pattern_t* gradient = cairo_pattern_create_linear(g.x0, g.y0, g.x1, g.y1);
        cairo_pattern_add_color_stop_rgb(gradient, 0.0, 0.2, 0.2, 0.2);
        cairo_pattern_add_color_stop_rgb(gradient, 1.0, 0.9, 0.9, 0.9);
        cairo_set_source(cr_, gradient);
        cairo_fill(cr_);
        cairo_pattern_destroy(gradient);
    }
    cairo_surface_flush(surface_);
}

}  // namespace bench
