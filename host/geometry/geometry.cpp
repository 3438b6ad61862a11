/*
 * Measures, moves and hit-tests shapes whose contours close implicitly, the last point joining the
 * first through (i + 1) % n.
 */
#include "bevelhost/geometry.h"

#include <algorithm>
#include <limits>

namespace bevelhost {

Bounds boundsOf(const Shape& shape) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // An inside-out box, so the first point sets all four sides; a shape without points returns it
    // unchanged, with minX above maxX.
    Bounds b{kInf, kInf, -kInf, -kInf};
    for (const Contour& c : shape.contours) {
        for (Point p : c) {
            b.minX = std::min(b.minX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxX = std::max(b.maxX, p.x);
            b.maxY = std::max(b.maxY, p.y);
        }
    }
    return b;
}

Shape translated(const Shape& shape, Point offset) {
    Shape moved = shape;
    for (Contour& c : moved.contours) {
        for (Point& p : c) p = p + offset;
    }
    return moved;
}

int windingNumber(const Shape& shape, Point p) {
    int winding = 0;
    for (const Contour& c : shape.contours) {
        const size_t n = c.size();
        for (size_t i = 0; i < n; ++i) {
            const Point a = c[i];
            const Point b = c[(i + 1) % n];
            // Half-open in y, so a vertex on the ray is counted once.
            if (a.y <= p.y && p.y < b.y) {
                // Rising edges add 1 and falling ones take 1 away, each only with p strictly to
                // one side; horizontal edges match neither branch. For the square (0,0) (2,0)
                // (2,2) (0,2) and p = (1,1), only the edge at x = 2 counts, giving 1.
                if (cross(b - a, p - a) > 0) ++winding;
            } else if (b.y <= p.y && p.y < a.y) {
                if (cross(b - a, p - a) < 0) --winding;
            }
        }
    }
    return winding;
}

bool isFilled(const Shape& shape, Point p) {
    const int w = windingNumber(shape, p);
    // The bit test also holds for negative windings: -3 & 1 is 1.
    return shape.fillRule == FillRule::NonZero ? w != 0 : (w & 1) != 0;
}

double signedArea(const Contour& contour) {
    double twice = 0.0;
    const size_t n = contour.size();
    for (size_t i = 0; i < n; ++i) twice += cross(contour[i], contour[(i + 1) % n]);
    return twice / 2.0;
}

}  // namespace bevelhost
