#include "raster/facet_geometry.h"

#include "common/float_to_int.h"
#include "common/position32.h"

namespace bevel {

namespace {

// Corners may lie more than 32767 pixels apart, so differences take 33 bits;
// as doubles they are exact.
struct Vector64 {
    int64_t x, y;
    bool isZero() const { return x == 0 && y == 0; }
};

Vector64 difference(FacetPoint a, FacetPoint b) { return {int64_t{a.x} - b.x, int64_t{a.y} - b.y}; }

}  // namespace

bool buildFacetGradient(FacetShape shape, const FacetPoint* p, FacetGradient& g) {
    // A triangle's outer line is the line through P0 parallel to its inner
    // side P1-P2; a quad's is its side P0-P1.
    const Vector64 u =
        shape == FacetShape::Triangle ? difference(p[1], p[2]) : difference(p[1], p[0]);
    if (u.isZero()) return false;
    const Vector64 w =
        shape == FacetShape::Triangle ? difference(p[1], p[0]) : difference(p[2], p[0]);
    if (w.isZero()) return false;

    g.ref = p[0];
    g.ux = static_cast<double>(u.x);
    g.uy = static_cast<double>(u.y);
    g.det = g.ux * static_cast<double>(w.y) - g.uy * static_cast<double>(w.x);
    if (g.det == 0.0) return false;

    // The field grows by 1024 x 2^32 across the distance det / |u|.
    const double s =
        (static_cast<double>(kBandPositions) / g.det) * static_cast<double>(kPosition32One);
    g.gx = -s * g.uy;
    g.gy = s * g.ux;
    g.stepX = roundToInt64(g.gx * kFixed16One);
    g.stepY = roundToInt64(g.gy * kFixed16One);
    return true;
}

Position32 positionAtPixelCentre(const FacetGradient& g, int32_t column, int32_t row) {
    // The centre as Fixed16 in 64 bits: rows reach 65536.
    const int64_t cx = int64_t{column} * kFixed16One + kFixed16Half;
    const int64_t cy = int64_t{row} * kFixed16One + kFixed16Half;
    const double dx = static_cast<double>(cx - g.ref.x);
    const double dy = static_cast<double>(cy - g.ref.y);
    return roundToInt64(g.gx * dx + g.gy * dy);
}

}  // namespace bevel
