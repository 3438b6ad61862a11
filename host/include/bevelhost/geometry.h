// Shapes in canvas pixel coordinates: x to the right, y down (row 0 of the
// canvas is the top of the picture), pixel (i, j) centred on (i + 0.5, j + 0.5).
#pragma once

#include <vector>

namespace bevelhost {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(double s, Point p) { return {s * p.x, s * p.y}; }
inline double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
inline double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

// A closed polyline: the last point joins the first.
using Contour = std::vector<Point>;

enum class FillRule { NonZero, EvenOdd };

// One or more closed contours; holes are contours that the fill rule leaves
// unfilled inside an outer one.  Contours are expected not to cross each
// other or themselves.
struct Shape {
    std::vector<Contour> contours;
    FillRule fillRule = FillRule::NonZero;
};

struct Bounds {
    double minX, minY, maxX, maxY;
    bool empty() const { return minX > maxX || minY > maxY; }
};

Bounds boundsOf(const Shape& shape);

Shape translated(const Shape& shape, Point offset);

// Sum of the contours' windings around p (+1 for each contour that runs
// around p in the direction of increasing angle in canvas coordinates).
int windingNumber(const Shape& shape, Point p);

bool isFilled(const Shape& shape, Point p);

// Signed area, positive when the contour runs from +x toward +y.
double signedArea(const Contour& contour);

}  // namespace bevelhost
