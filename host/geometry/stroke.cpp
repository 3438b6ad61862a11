#include "geometry/stroke.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"

namespace bevelhost {

namespace {

constexpr double kPi = 3.14159265358979323846;

// As many chords as a curve of the path builder takes at most.
constexpr int kMaxArcChords = 4096;

// Points closer than this, relative to their size, are one point: a chord
// that short has no direction worth a join.
constexpr double kSamePoint = 1e-12;

double length(Point p) { return std::hypot(p.x, p.y); }

Point leftNormal(Point d) { return {-d.y, d.x}; }

Point rotated(Point v, double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

bool samePoint(Point a, Point b) {
    const double size = std::max({1.0, std::abs(a.x), std::abs(a.y)});
    return length(b - a) <= kSamePoint * size;
}

// The points without repeats (and, closed, without the first again at the end).
std::vector<Point> withoutRepeats(const Contour& points, bool closed) {
    std::vector<Point> out;
    out.reserve(points.size());
    for (Point p : points) {
        if (out.empty() || !samePoint(out.back(), p)) out.push_back(p);
    }
    if (closed) {
        while (out.size() > 1 && samePoint(out.back(), out.front())) out.pop_back();
    }
    return out;
}

// The linear part's largest and smallest stretch: its singular values.
std::pair<double, double> stretchOf(const StrokeTransform& m) {
    const double s = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
    const double det = m.a * m.d - m.b * m.c;
    const double largest = std::sqrt(0.5 * (s + std::sqrt(std::max(0.0, s * s - 4.0 * det * det))));
    return {largest, largest > 0.0 ? std::abs(det) / largest : 0.0};
}

// The dash pattern as SVG repeats it: entry k of a list of odd length is
// entry k mod n of the list gone round twice; dashes at even k.
class DashPattern {
  public:
    explicit DashPattern(const std::vector<double>& lengths) : lengths_(lengths) {
        double sum = 0.0;
        for (double v : lengths) {
            if (!(v >= 0.0) || !std::isfinite(v)) return;  // not a pattern: solid
            sum += v;
        }
        entries_ = lengths.size() % 2 ? 2 * lengths.size() : lengths.size();
        period_ = lengths.size() % 2 ? 2.0 * sum : sum;
        if (!(period_ > 0.0) || !std::isfinite(period_)) entries_ = 0;
    }

    bool solid() const { return entries_ == 0; }
    size_t entries() const { return entries_; }
    double period() const { return period_; }
    double operator[](size_t k) const { return lengths_[k % lengths_.size()]; }
    static bool dash(size_t k) { return k % 2 == 0; }

  private:
    const std::vector<double>& lengths_;
    size_t entries_ = 0;
    double period_ = 0.0;
};

// A polyline by distance along it.
class Walk {
  public:
    Walk(const std::vector<Point>& points, bool closed) : points_(points) {
        if (closed) points_.push_back(points.front());
        along_.reserve(points_.size());
        along_.push_back(0.0);
        for (size_t i = 1; i < points_.size(); ++i) {
            along_.push_back(along_.back() + length(points_[i] - points_[i - 1]));
        }
    }

    double total() const { return along_.back(); }

    // The points from distance s0 to s1: both ends and the corners between.
    std::vector<Point> piece(double s0, double s1) const {
        std::vector<Point> out{at(s0)};
        for (size_t j = segmentAt(s0) + 1; j < points_.size() && along_[j] < s1; ++j) {
            out.push_back(points_[j]);
        }
        out.push_back(at(s1));
        return out;
    }

    // The way the path runs at distance s.
    Point direction(double s) const {
        const size_t i = segmentAt(s);
        return points_[i + 1] - points_[i];
    }

  private:
    // The segment holding distance s, the last one for the end.
    size_t segmentAt(double s) const {
        const size_t i =
            static_cast<size_t>(std::upper_bound(along_.begin(), along_.end(), s) - along_.begin());
        return std::clamp<size_t>(i, 1, points_.size() - 1) - 1;
    }

    Point at(double s) const {
        const size_t i = segmentAt(s);
        const double span = along_[i + 1] - along_[i];
        const double t = span > 0.0 ? std::clamp((s - along_[i]) / span, 0.0, 1.0) : 0.0;
        if (t == 1.0) return points_[i + 1];
        return points_[i] + t * (points_[i + 1] - points_[i]);
    }

    std::vector<Point> points_;
    std::vector<double> along_;
};

class Stroker {
  public:
    Stroker(const StrokeStyle& style, const StrokeTransform& toCanvas, double tolerance,
            double turnScale, StrokeBudget& budget)
        : style_(style),
          radius_(style.width / 2.0),
          toCanvas_(toCanvas),
          tolerance_(tolerance),
          turnScale_(turnScale),
          budget_(budget),
          pattern_(style.dashes) {}

    void subpath(const Subpath& s) {
        const std::vector<Point> p = withoutRepeats(s.points, s.closed);
        if (p.empty()) return;
        if (p.size() == 1) {
            zeroLength(p[0], {1.0, 0.0});  // SVG lines a zero-length square cap up with the x axis
        } else if (pattern_.solid()) {
            polyline(p, s.closed);
        } else {
            dashed(p, s.closed);
        }
    }

    std::vector<Contour> take() { return std::move(out_); }

  private:
    // One side's edge of the pen at p across a segment of normal n: the
    // same expression wherever a segment, join or cap meets another, so
    // that their shared corners are the same numbers.
    Point edge(Point p, Point n, double side) const {
        return side > 0.0 ? p + radius_ * n : p - radius_ * n;
    }

    void polyline(const std::vector<Point>& p, bool closed) {
        const size_t segments = closed ? p.size() : p.size() - 1;
        std::vector<Point> normal(segments);
        for (size_t i = 0; i < segments; ++i) {
            const Point d = p[(i + 1) % p.size()] - p[i];
            normal[i] = (1.0 / length(d)) * leftNormal(d);
        }
        for (size_t i = 0; i < segments; ++i) {
            const Point a = p[i], b = p[(i + 1) % p.size()];
            // The path's own points on the ends, where the next segment's
            // end and the join meet this one at a corner of each rather
            // than at a crossing that the polygon library would round.
            emit({edge(a, normal[i], 1), a, edge(a, normal[i], -1), edge(b, normal[i], -1), b,
                  edge(b, normal[i], 1)});
            if (closed || i + 1 < segments) join(b, normal[i], normal[(i + 1) % segments]);
        }
        if (!closed) {
            const Point first = rotated(normal.front(), kPi / 2.0);  // back along the path
            const Point last = rotated(normal.back(), -kPi / 2.0);   // on along it
            cap(p.front(), normal.front(), first);
            cap(p.back(), normal.back(), last);
        }
    }

    // The outer side of the corner at p between segments of normals n0, n1.
    void join(Point p, Point n0, Point n1) {
        const double turn = std::atan2(cross(n0, n1), dot(n0, n1));
        if (turn == 0.0) return;
        const double side = turn > 0.0 ? -1.0 : 1.0;  // turning left, the right side is outside
        const Point o0 = edge(p, n0, side), o1 = edge(p, n1, side);
        switch (style_.join) {
            case StrokeJoin::Bevel:
                emit({p, o0, o1});
                return;
            case StrokeJoin::Miter: {
                // The miter is 1 / cos(turn / 2) stroke widths long.
                const double half = std::cos(turn / 2.0);
                if (half > 0.0 && 1.0 / half <= style_.miterLimit) {
                    const Point tip = p + (side * radius_ / (1.0 + dot(n0, n1))) * (n0 + n1);
                    emit({p, o0, tip, o1});
                } else {
                    emit({p, o0, o1});
                }
                return;
            }
            case StrokeJoin::Round: {
                Contour fan{p, o0};
                arc(fan, p, side * n0, turn, o1);
                emit(std::move(fan));
                return;
            }
        }
    }

    // The cap at the end p of a segment of normal n, `out` pointing away from it.
    void cap(Point p, Point n, Point out) {
        const Point left = edge(p, n, 1), right = edge(p, n, -1);
        if (style_.cap == StrokeCap::Square) {
            const Point ahead = radius_ * out;
            emit({left, left + ahead, right + ahead, right, p});
        } else if (style_.cap == StrokeCap::Round) {
            Contour half{left};
            arc(half, p, n, cross(n, out) > 0.0 ? kPi : -kPi, right);
            half.push_back(p);
            emit(std::move(half));
        }
    }

    // A zero-length subpath or dash: what its caps paint, lined up with `way`.
    void zeroLength(Point p, Point way) {
        const double size = length(way);
        if (style_.cap == StrokeCap::Butt || !(size > 0.0)) return;
        const Point along = (radius_ / size) * way, across = leftNormal(along);
        if (style_.cap == StrokeCap::Square) {
            emit({p - along - across, p + along - across, p + along + across, p - along + across});
            return;
        }
        const int chords = arcChords(2.0 * kPi);
        Contour circle;
        for (int k = 0; k < chords; ++k)
            circle.push_back(p + rotated(along, 2.0 * kPi * k / chords));
        emit(std::move(circle));
    }

    // Points on the pen's circle round `centre` from the direction `from`
    // (a unit vector) on through `radians`, ending at `end` exactly.
    void arc(Contour& out, Point centre, Point from, double radians, Point end) const {
        const int chords = arcChords(std::abs(radians));
        for (int k = 1; k < chords; ++k) {
            out.push_back(centre + radius_ * rotated(from, radians * k / chords));
        }
        out.push_back(end);
    }

    // Chords within the tolerance of the pen's circle, as the path builder
    // flattens arcs, and split further by their turn on the canvas.
    int arcChords(double radians) const {
        const double step =
            tolerance_ >= radius_ ? kPi / 2.0 : 2.0 * std::acos(1.0 - tolerance_ / radius_);
        const double byTolerance = std::ceil(radians / std::min(step, kPi / 2.0));
        const int byTurn =
            turnSteps(radians * turnScale_, radians * radius_, kShortestTurnChord * tolerance_);
        const double n = std::max(byTolerance, static_cast<double>(byTurn));
        if (!(n >= 1.0)) return 1;
        return n > kMaxArcChords ? kMaxArcChords : integerFrom<int>(n);
    }

    void dashed(const std::vector<Point>& p, bool closed) {
        const Walk walk(p, closed);
        const double total = walk.total();
        // Where the pattern stands at the start: entry k, `into` it.
        const double offset = std::isfinite(style_.dashOffset) ? style_.dashOffset : 0.0;
        double into = std::fmod(offset, pattern_.period());
        if (into < 0.0) into += pattern_.period();
        size_t k = 0;
        while (into > 0.0 && into >= pattern_[k]) {
            into -= pattern_[k];
            k = next(k);
        }
        // A closed path's dash from its start, kept to join the last; -1: none.
        double firstEnd = -1.0;
        double s = 0.0;
        for (double remaining = pattern_[k] - into;; remaining = pattern_[k]) {
            const double end = s + remaining;
            const double to = std::min(end, total);
            if (DashPattern::dash(k) && (to > s || style_.cap != StrokeCap::Butt)) {
                if (closed && s == 0.0 && to < total && firstEnd < 0.0) {
                    firstEnd = to;
                } else if (closed && s == 0.0 && to == total) {
                    polyline(p, true);  // one dash all the way round
                } else if (closed && to == total && firstEnd >= 0.0) {
                    std::vector<Point> joined = walk.piece(s, total);
                    const std::vector<Point> rest = walk.piece(0.0, firstEnd);
                    joined.insert(joined.end(), rest.begin() + 1, rest.end());
                    dash(joined, walk.direction(s));
                    firstEnd = -1.0;
                } else {
                    dash(walk.piece(s, to), walk.direction(s));
                }
            }
            if (end >= total) break;
            s = end;
            k = next(k);
        }
        if (firstEnd >= 0.0) dash(walk.piece(0.0, firstEnd), walk.direction(0.0));
    }

    size_t next(size_t k) {
        budget_.spendDashSteps(1);
        return (k + 1) % pattern_.entries();
    }

    void dash(const std::vector<Point>& piece, Point way) {
        const std::vector<Point> p = withoutRepeats(piece, false);
        if (p.size() == 1) {
            zeroLength(p[0], way);
        } else {
            polyline(p, false);
        }
    }

    // Onto the canvas, counted against the point limit before it is kept,
    // running with positive area; a polygon of no area paints nothing.
    void emit(Contour polygon) {
        budget_.spendPoints(polygon.size());
        for (Point& q : polygon) {
            q = toCanvas_.apply(q);
            if (!withinInputRange(q)) {
                throw Error("the stroke reaches beyond the input range: " + inputRangeProblem(q));
            }
        }
        // Laid either way round, or turned over by the mapping.
        const double area = signedArea(polygon);
        if (!(area != 0.0)) return;
        if (area < 0.0) std::reverse(polygon.begin(), polygon.end());
        out_.push_back(std::move(polygon));
    }

    const StrokeStyle& style_;
    double radius_;
    StrokeTransform toCanvas_;
    double tolerance_;
    double turnScale_;
    StrokeBudget& budget_;
    DashPattern pattern_;
    std::vector<Contour> out_;
};

std::vector<Subpath> mapped(const std::vector<Subpath>& subpaths, const StrokeTransform& m) {
    std::vector<Subpath> out = subpaths;
    for (Subpath& s : out) {
        for (Point& p : s.points) p = m.apply(p);
    }
    return out;
}

}  // namespace

void StrokeBudget::spendPoints(size_t n) {
    if (n > points) {
        throw Error(
            "the strokes need more than " + std::to_string(kMaxShapePoints) +
            " points, the shape's limit, for their segments, joins, caps and dashes (a larger "
            "tolerance makes fewer)");
    }
    points -= n;
}

void StrokeBudget::spendDashSteps(size_t n) {
    if (n > dashSteps) {
        throw Error("the strokes' dash patterns change between dash and gap more than " +
                    std::to_string(kMaxDashSteps) + " times");
    }
    dashSteps -= n;
}

std::vector<Contour> strokePolygons(const std::vector<Subpath>& subpaths, const StrokeStyle& style,
                                    const StrokeTransform& toCanvas, bool nonScaling,
                                    double tolerance) {
    StrokeBudget budget;
    return strokePolygons(subpaths, style, toCanvas, nonScaling, tolerance, budget);
}

std::vector<Contour> strokePolygons(const std::vector<Subpath>& subpaths, const StrokeStyle& style,
                                    const StrokeTransform& toCanvas, bool nonScaling,
                                    double tolerance, StrokeBudget& budget) {
    if (!std::isfinite(style.width)) throw Error("the stroke width is not a finite number");
    if (!(style.width > 0.0)) return {};
    if (nonScaling) {
        return strokePolygons(mapped(subpaths, toCanvas), style, {}, false, tolerance, budget);
    }
    const auto [largest, smallest] = stretchOf(toCanvas);
    if (!(smallest > 0.0)) return {};  // flattened onto a line: nothing to paint
    if (!(style.width * largest <= kMaxInputCoordinate)) {
        throw Error("a stroke " + shortNumber(style.width * largest) +
                    " pixels wide is beyond the input range of +-" +
                    shortNumber(kMaxInputCoordinate) + " pixels");
    }
    Stroker stroker(style, toCanvas, tolerance / largest, largest / smallest, budget);
    for (const Subpath& s : subpaths) stroker.subpath(s);
    return stroker.take();
}

}  // namespace bevelhost
