// The facet sets the benchmark paints: what a host hands the library for a
// bevel band, for large fills and for many tiny facets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct Quad {
    int32_t points[8];  // x0, y0 ... x3, y3 in 16.16 fixed point
    double nx, ny;      // the direction the facet leans to
};

struct Workload {
    std::string name;
    int32_t width, height;
    std::vector<Quad> quads;
};

// The band of a rounded 64-point star on 1024 x 1024, 16 to 24 px wide, cut
// into 3000 quads whose ends overlap by a pixel.
Workload makeBandWorkload();

// 16 large rotated squares, one per cell of a 4 x 4 grid on 2048 x 2048.
Workload makeBigWorkload();

// 100 000 quads of 2 x 8 pixels on 1024 x 1024.
Workload makeTinyWorkload();

// The inner point of a quad's gradient: P0 moved across the band onto the
// line through P2 parallel to P0-P1, in pixels.
struct GradientLine {
    double x0, y0, x1, y1;
};
GradientLine gradientLineOf(const Quad& quad);

}  // namespace bench
