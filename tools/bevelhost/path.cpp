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

}  // namespace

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
    close();
    current_ = start_ = p;
    append(p);
}

void PathBuilder::lineTo(Point p) {
    require(p);
    if (open_.empty()) append(current_);
    append(p);
    current_ = p;
}

void PathBuilder::quadTo(Point c, Point end) {
    require(c);
    require(end);
    const int n = quadraticSteps(current_, c, end, tolerance_);
    const Point p0 = current_;
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double s = 1.0 - t;
        lineTo(s * s * p0 + 2.0 * s * t * c + t * t * end);
    }
    lineTo(end);
}

void PathBuilder::cubicTo(Point c1, Point c2, Point end) {
    require(c1);
    require(c2);
    require(end);
    const int n = cubicSteps(current_, c1, c2, end, tolerance_);
    const Point p0 = current_;
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double s = 1.0 - t;
        lineTo(s * s * s * p0 + 3.0 * s * s * t * c1 + 3.0 * s * t * t * c2 + t * t * t * end);
    }
    lineTo(end);
}

void PathBuilder::close() {
    if (open_.size() >= 2) {
        done_.push_back(std::move(open_));
    } else {
        points_ -= open_.size();
    }
    open_.clear();
    current_ = start_;
}

std::vector<Contour> PathBuilder::finish() {
    close();
    return std::move(done_);
}

}  // namespace bevelhost
