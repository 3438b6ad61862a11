/*
 * Builds three fixed outlines and hands one out by name. The star is a plain list of corner
 * points, while the ring and the rounded rectangle pass their lines and curves through
 * PathBuilder, whose finish() returns the contours. Each request builds its shape anew.
 */
#include "bevelhost/demo_shapes.h"

#include <cmath>

#include "bevelhost/path.h"

namespace bevelhost {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Control-point distance of a cubic quarter circle, radius 1.
constexpr double kQuarterCircle = 0.5522847498307936;

Point polar(Point centre, double radius, double angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// Five points, straight lines: sharp convex tips and concave inner corners.
Shape star() {
    const Point centre{160.0, 160.0};
    Contour c;
    // Even steps are tips and odd steps inner corners, 36 degrees apart. Starting at -90 degrees
    // puts the first tip at (160, 5).
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 155.0 : 64.0;
        c.push_back(polar(centre, radius, -kPi / 2.0 + i * kPi / 5.0));
    }
    return Shape{{c}, FillRule::NonZero};
}

// Cubic outer circle and a quadratic hole wound the other way.
Shape ring() {
    const Point centre{150.0, 150.0};
    const double outer = 148.0;
    const double inner = 70.0;
    PathBuilder path;
    path.moveTo(polar(centre, outer, 0.0));
    for (int q = 0; q < 4; ++q) {
        const double a0 = q * kPi / 2.0;
        const double a1 = a0 + kPi / 2.0;
        const Point p0 = polar(centre, outer, a0);
        const Point p1 = polar(centre, outer, a1);
        const double k = kQuarterCircle * outer;
        // Control points lie on the tangents at both ends. For q = 0, p0 is (298, 150) and its
        // control point about (298, 231.7).
        path.cubicTo(p0 + k * Point{-std::sin(a0), std::cos(a0)},
                     p1 - k * Point{-std::sin(a1), std::cos(a1)}, p1);
    }
    path.close();
    // Eight quadratic arcs of 45 degrees, control point at r / cos(22.5).
    path.moveTo(polar(centre, inner, 0.0));
    for (int i = 1; i <= 8; ++i) {
        // The negative angle runs this contour against the outer one, so the windings cancel to
        // zero and the nonzero rule leaves the hole empty.
        const double a = -i * kPi / 4.0;
        path.quadTo(polar(centre, inner / std::cos(kPi / 8.0), a + kPi / 8.0),
                    polar(centre, inner, a));
    }
    path.close();
    return Shape{path.finish(), FillRule::NonZero};
}

Shape roundedRect() {
    const double w = 380.0, h = 240.0, r = 56.0;
    const double k = kQuarterCircle * r;
    PathBuilder path;
    path.moveTo({r, 0.0});
    path.lineTo({w - r, 0.0});
    path.cubicTo({w - r + k, 0.0}, {w, r - k}, {w, r});
    path.lineTo({w, h - r});
    path.cubicTo({w, h - r + k}, {w - r + k, h}, {w - r, h});
    path.lineTo({r, h});
    path.cubicTo({r - k, h}, {0.0, h - r + k}, {0.0, h - r});
    path.lineTo({0.0, r});
    path.cubicTo({0.0, r - k}, {r - k, 0.0}, {r, 0.0});
    path.close();
    return Shape{path.finish(), FillRule::NonZero};
}

}  // namespace

// Names must match exactly: "Star" gives nullopt.
std::optional<Shape> demoShape(std::string_view name) {
    if (name == "star") return star();
    if (name == "ring") return ring();
    if (name == "rounded-rect") return roundedRect();
    return std::nullopt;
}

}  // namespace bevelhost
