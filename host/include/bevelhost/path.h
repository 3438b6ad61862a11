// Paths of lines, quadratic and cubic Bézier curves and elliptical arcs,
// flattened into closed contours.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "bevelhost/geometry.h"
#include "bevelhost/work_limits.h"

namespace bevelhost {

// The default flattening tolerance, in pixels: every chord stays within this
// distance of its curve.
inline constexpr double kDefaultTolerance = 0.1;

// The largest turn, in radians, between neighbouring chords of one curve
// (and between the wedges of a round join), whatever the tolerance: each
// chord becomes one flat facet, and neighbouring facets should differ by at
// most one intensity level (1/255 of the range).  A plane facet leans 45
// degrees, so its intensity index is 11585 (cos e - sin e cos a) for a light
// tilted e from above, a the angle between the facet's direction and the
// light's; the intensity curve (256 / pi) acos(1 - index / 8191.5) makes
// that exactly (256 / pi) a at e = 45 degrees, and flatter for lights
// nearer the top: at most 256 / pi levels per radian, one level per 0.70
// degrees.  The profile styles' normals lean up to 90 degrees, but at the
// middle of the band (quarter arcs: 30 degrees) they stay below that rate
// too.  0.6 degrees, 0.85 of a level at that rate, leaves room for the
// index's rounding to a whole entry of the curve.  Lights tilted beyond 45
// degrees (and the profiles' steep edges) meet the curve's foot, where the
// intensity rises as the square root of the index from 0: there no finite
// step keeps to one level, and this one keeps those steps as small as the
// light allows without a facet per hundredth of a degree.
inline constexpr double kMaxFacetTurn = 3.14159265358979323846 / 300.0;

// The shortest chord, in tolerances, that a curve's turn splits further: a
// quarter pixel at the default tolerance, one sample of the picture's
// default 4 x 4.  Narrower facets only add work (small text would ask for
// more facets than its canvas allows) and their directions drift, since the
// fill grid rounds every corner to 1/1024 pixel; the samples of a pixel
// already blend the light of chords that short.
inline constexpr double kShortestTurnChord = 2.5;

// A quadratic (degree 2, p[3] unused) or cubic Bézier curve.
struct Bezier {
    std::array<Point, 4> p;
    int degree;

    Point at(double t) const;
    Point derivative(double t) const;
    Point tangent(double t) const;
    double turnWithin(double t0, double t1) const;
};

// Equal parts of a turn of `radians` along a curve `length` long that keep
// each part within kMaxFacetTurn, or no shorter than `shortestChord` (at
// least 1, at most 4096).
int turnSteps(double radians, double length, double shortestChord);

// A subpath as a stroke follows it: its points in order, curves as their
// chords, and whether a closepath ended it (else its ends take caps).
struct Subpath {
    Contour points;
    bool closed = false;
};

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
    // Every subpath that draws, for a stroke: open ones too, and those of
    // a single point that a segment or a closepath followed (a dot under a
    // round or square cap); a lone moveto draws nothing.  Instead of finish().
    std::vector<Subpath> finishSubpaths();

  private:
    // How often a piece of a curve is split again by its turn: the first
    // split finds the turn's rate within a piece, a second catches a rate
    // that changes fast (a tight bend between loose ones).
    static constexpr int kMaxTurnSplits = 2;

    void append(Point p);
    void endSubpath(bool closed);
    void appendCurve(const Bezier& curve, int steps);
    void appendCurvePiece(const Bezier& curve, double t0, double t1, int depth);

    double tolerance_;
    size_t maxPoints_;
    size_t points_ = 0;
    Point current_{};
    Point start_{};
    Contour open_;
    bool drawn_ = false;  // a segment or a closepath followed the moveto
    std::vector<Subpath> done_;
};

// Number of equal steps in t that keep the chords of a curve within
// `tolerance` of it (the distance only: the builder splits them further
// where the curve turns more than kMaxFacetTurn).
int quadraticSteps(Point p0, Point p1, Point p2, double tolerance);
int cubicSteps(Point p0, Point p1, Point p2, Point p3, double tolerance);

// SVG path data (M L H V C S Q T A Z, absolute and relative).  Throws Error
// naming the offending character or number.
std::vector<Contour> parseSvgPath(std::string_view data, double tolerance = kDefaultTolerance,
                                  size_t maxPoints = kMaxShapePoints);

// The same path data as the subpaths a stroke follows (see finishSubpaths).
std::vector<Subpath> parseSvgSubpaths(std::string_view data, double tolerance = kDefaultTolerance,
                                      size_t maxPoints = kMaxShapePoints);

}  // namespace bevelhost
