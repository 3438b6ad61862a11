// Paths of lines, quadratic and cubic Bézier curves and elliptical arcs,
// flattened into closed contours.
#pragma once

#include <string_view>
#include <vector>

#include "bevelhost/geometry.h"
#include "bevelhost/work_limits.h"

namespace bevelhost {

// The default flattening tolerance, in pixels: every chord stays within this
// distance of its curve.
inline constexpr double kDefaultTolerance = 0.1;

// Every point handed in, control points too, must lie within the input
// range, and the flattened contours together hold at most `maxPoints`
// points (what is left of the shape's kMaxShapePoints); otherwise the call
// throws Error before storing anything more.
class PathBuilder {
  public:
    explicit PathBuilder(double tolerance = kDefaultTolerance, size_t maxPoints = kMaxShapePoints);

    void moveTo(Point p);
    void lineTo(Point p);
    void quadTo(Point control, Point end);
    void cubicTo(Point control1, Point control2, Point end);
    // An elliptical arc as SVG gives it: radii (enlarged if too small to
    // reach the end, a line if either is 0), the ellipse's x axis rotated
    // by `rotationDegrees`, and which of the four arcs through both points.
    void arcTo(double rx, double ry, double rotationDegrees, bool largeArc, bool sweep, Point end);
    void close();

    Point current() const { return current_; }
    Point subpathStart() const { return start_; }

    // Closes the open subpath, if any, and hands over every contour.
    std::vector<Contour> finish();

  private:
    void append(Point p);

    double tolerance_;
    size_t maxPoints_;
    size_t points_ = 0;
    Point current_{};
    Point start_{};
    Contour open_;
    std::vector<Contour> done_;
};

// Number of equal steps in t that keep the chords of a curve within
// `tolerance` of it.
int quadraticSteps(Point p0, Point p1, Point p2, double tolerance);
int cubicSteps(Point p0, Point p1, Point p2, Point p3, double tolerance);

// SVG path data (M L H V C S Q T A Z, absolute and relative).  Throws Error
// naming the offending character or number.
std::vector<Contour> parseSvgPath(std::string_view data, double tolerance = kDefaultTolerance,
                                  size_t maxPoints = kMaxShapePoints);

}  // namespace bevelhost
