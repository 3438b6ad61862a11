#include "bevelhost/path.h"

#include <algorithm>
#include <cmath>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"

namespace bevelhost {

namespace {

// Huge curves are rejected later by the fixed-point range; this only keeps
// a pathological control point from asking for billions of chords, so that
// the point limit, not the time, stops a path of many such curves.
constexpr int kMaxSteps = 4096;

constexpr double kPi = 3.14159265358979323846;

double length(Point p) { return std::hypot(p.x, p.y); }

// A uniform split into n chords keeps a curve within |B''|max / (8 n^2) of
// them, so n = sqrt(|B''|max / (8 tolerance)).
int stepsForBend(double maxSecondDerivative, double tolerance) {
    const double n = std::ceil(std::sqrt(maxSecondDerivative / (8.0 * tolerance)));
    if (!(n >= 1.0)) return 1;
    return n > kMaxSteps ? kMaxSteps : integerFrom<int>(n);
}

void require(Point p) {
    if (!withinInputRange(p)) throw Error(inputRangeProblem(p));
}

// Chords of angle a on a circle of radius r stay within r (1 - cos(a / 2))
// of it; an ellipse keeps within that of its larger radius.
int arcSteps(double sweepRadians, double radius, double tolerance) {
    const double step = tolerance >= radius ? kPi / 2.0 : 2.0 * std::acos(1.0 - tolerance / radius);
    const double n = std::ceil(std::abs(sweepRadians) / std::min(step, kPi / 2.0));
    if (!(n >= 1.0)) return 1;
    return n > kMaxSteps ? kMaxSteps : static_cast<int>(n);
}

// The angle from u to v, -pi to pi.
double angleBetween(Point u, Point v) { return std::atan2(cross(u, v), dot(u, v)); }

}  // namespace

int turnSteps(double radians, double length, double shortestChord) {
    const double n =
        std::min(std::ceil(radians / kMaxFacetTurn), std::floor(length / shortestChord));
    if (!(n >= 1.0)) return 1;
    return n > kMaxSteps ? kMaxSteps : static_cast<int>(n);
}

Point Bezier::at(double t) const {
    const double s = 1.0 - t;
    if (degree == 2) return s * s * p[0] + 2.0 * s * t * p[1] + t * t * p[2];
    return s * s * s * p[0] + 3.0 * s * s * t * p[1] + 3.0 * s * t * t * p[2] + t * t * t * p[3];
}

Point Bezier::derivative(double t) const {
    const double s = 1.0 - t;
    if (degree == 2) return 2.0 * (s * (p[1] - p[0]) + t * (p[2] - p[1]));
    return 3.0 * (s * s * (p[1] - p[0]) + 2.0 * s * t * (p[2] - p[1]) + t * t * (p[3] - p[2]));
}

// The tangent's direction at t.  Where the derivative vanishes (a control
// point on its end, a cusp) the chord across a small step of t shows where
// the curve goes.
Point Bezier::tangent(double t) const {
    const Point d = derivative(t);
    if (d.x != 0.0 || d.y != 0.0) return d;
    constexpr double kNear = 1.0 / 1024.0;
    return at(std::min(1.0, t + kNear)) - at(std::max(0.0, t - kNear));
}

// How far the tangent turns from t0 to t1, taken in two halves so that an
// inflection between them counts both ways.
double Bezier::turnWithin(double t0, double t1) const {
    const Point a = tangent(t0);
    const Point m = tangent(0.5 * (t0 + t1));
    const Point b = tangent(t1);
    return std::abs(angleBetween(a, m)) + std::abs(angleBetween(m, b));
}

int quadraticSteps(Point p0, Point p1, Point p2, double tolerance) {
    // B'' = 2 (P0 - 2 P1 + P2), constant.
    return stepsForBend(2.0 * length(p0 - 2.0 * p1 + p2), tolerance);
}

int cubicSteps(Point p0, Point p1, Point p2, Point p3, double tolerance) {
    // B'' = 6 ((1 - t) (P0 - 2 P1 + P2) + t (P1 - 2 P2 + P3)), largest at an end.
    const double bend = std::max(length(p0 - 2.0 * p1 + p2), length(p1 - 2.0 * p2 + p3));
    return stepsForBend(6.0 * bend, tolerance);
}

PathBuilder::PathBuilder(double tolerance, size_t maxPoints)
    : tolerance_(tolerance), maxPoints_(maxPoints) {
    if (!(tolerance > 0.0) || !std::isfinite(tolerance)) {
        throw Error("the flattening tolerance must be a positive number");
    }
}

void PathBuilder::append(Point p) {
    if (points_ >= maxPoints_) throw Error(tooManyPointsText());
    open_.push_back(p);
    ++points_;
}

void PathBuilder::moveTo(Point p) {
    require(p);
    endSubpath(false);
    current_ = start_ = p;
    append(p);
}

void PathBuilder::lineTo(Point p) {
    require(p);
    if (open_.empty()) append(current_);
    append(p);
    current_ = p;
    drawn_ = true;
}

void PathBuilder::quadTo(Point c, Point end) {
    require(c);
    require(end);
    const Bezier curve{{current_, c, end, end}, 2};
    appendCurve(curve, quadraticSteps(current_, c, end, tolerance_));
}

void PathBuilder::cubicTo(Point c1, Point c2, Point end) {
    require(c1);
    require(c2);
    require(end);
    const Bezier curve{{current_, c1, c2, end}, 3};
    appendCurve(curve, cubicSteps(current_, c1, c2, end, tolerance_));
}

// The curve in `steps` equal steps in t, as the tolerance asks, each split
// again into equal parts where its tangent turns more than kMaxFacetTurn.
void PathBuilder::appendCurve(const Bezier& curve, int steps) {
    for (int i = 0; i < steps; ++i) {
        const double t0 = static_cast<double>(i) / steps;
        const double t1 = i + 1 == steps ? 1.0 : static_cast<double>(i + 1) / steps;
        appendCurvePiece(curve, t0, t1, 0);
    }
}

void PathBuilder::appendCurvePiece(const Bezier& curve, double t0, double t1, int depth) {
    const Point a = curve.at(t0), m = curve.at(0.5 * (t0 + t1)), b = curve.at(t1);
    const double around = length(m - a) + length(b - m);
    const int parts = turnSteps(curve.turnWithin(t0, t1), around, kShortestTurnChord * tolerance_);
    if (parts > 1 && depth < kMaxTurnSplits) {
        for (int k = 0; k < parts; ++k) {
            const double from = t0 + (t1 - t0) * k / parts;
            const double to = k + 1 == parts ? t1 : t0 + (t1 - t0) * (k + 1) / parts;
            appendCurvePiece(curve, from, to, depth + 1);
        }
        return;
    }
    lineTo(t1 == 1.0 ? curve.p[curve.degree] : curve.at(t1));
}

// The endpoint form converted to the centre form, as the SVG
// implementation notes give it.
void PathBuilder::arcTo(double rx, double ry, double rotationDegrees, bool largeArc, bool sweep,
                        Point end) {
    const Point p0 = current_;
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (p0.x == end.x && p0.y == end.y) return;
    if (rx == 0.0 || ry == 0.0 || !std::isfinite(rx) || !std::isfinite(ry)) {
        lineTo(end);
        return;
    }
    const double phi = rotationDegrees * (kPi / 180.0);
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // The start point in the ellipse's axes, relative to the chord's middle.
    const Point half = 0.5 * (p0 - end);
    const Point q{cosPhi * half.x + sinPhi * half.y, -sinPhi * half.x + cosPhi * half.y};
    const double reach = (q.x * q.x) / (rx * rx) + (q.y * q.y) / (ry * ry);
    if (reach > 1.0) {
        rx *= std::sqrt(reach);
        ry *= std::sqrt(reach);
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    const double across = rx2 * q.y * q.y + ry2 * q.x * q.x;
    double k = across > 0.0 ? std::sqrt(std::max(0.0, (rx2 * ry2 - across) / across)) : 0.0;
    if (largeArc == sweep) k = -k;
    const Point c{k * rx * q.y / ry, -k * ry * q.x / rx};
    const Point mid = 0.5 * (p0 + end);
    const Point centre{cosPhi * c.x - sinPhi * c.y + mid.x, sinPhi * c.x + cosPhi * c.y + mid.y};
    const Point u{(q.x - c.x) / rx, (q.y - c.y) / ry};
    const Point v{(-q.x - c.x) / rx, (-q.y - c.y) / ry};
    const double start = angleBetween({1.0, 0.0}, u);
    double span = angleBetween(u, v);
    if (!sweep && span > 0.0) span -= 2.0 * kPi;
    if (sweep && span < 0.0) span += 2.0 * kPi;

    // The tangent of an ellipse turns fastest, by the ratio of its radii
    // per radian of the parameter, at the ends of its longer axis.
    const double fastestTurn = std::max(rx, ry) / std::min(rx, ry);
    const double around = std::abs(span) * std::max(rx, ry);
    const int n =
        std::max(arcSteps(span, std::max(rx, ry), tolerance_),
                 turnSteps(std::abs(span) * fastestTurn, around, kShortestTurnChord * tolerance_));
    for (int i = 1; i < n; ++i) {
        const double t = start + span * i / n;
        const double ex = rx * std::cos(t), ey = ry * std::sin(t);
        lineTo({centre.x + cosPhi * ex - sinPhi * ey, centre.y + sinPhi * ex + cosPhi * ey});
    }
    lineTo(end);
}

// A subpath of one point is kept only for a stroke's dot; a fill skips it.
void PathBuilder::endSubpath(bool closed) {
    if (open_.size() >= 2 || (drawn_ && !open_.empty())) {
        done_.push_back({std::move(open_), closed});
    } else {
        points_ -= open_.size();
    }
    open_.clear();
    drawn_ = false;
}

void PathBuilder::close() {
    drawn_ = true;
    endSubpath(true);
    current_ = start_;
}

std::vector<Contour> PathBuilder::finish() {
    endSubpath(false);
    std::vector<Contour> contours;
    contours.reserve(done_.size());
    for (Subpath& s : done_) {
        if (s.points.size() >= 2) contours.push_back(std::move(s.points));
    }
    done_.clear();
    return contours;
}

std::vector<Subpath> PathBuilder::finishSubpaths() {
    endSubpath(false);
    return std::move(done_);
}

}  // namespace bevelhost
