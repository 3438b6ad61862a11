/*
 * Turns a transform list into one matrix and measures such matrices. parseSvgTransform walks the
 * text one function at a time: the numbers between the brackets are read first, then the name
 * picks the matrix built from them, and each result is multiplied onto the right of the product so
 * far. An unknown name or a wrong count of numbers throws Error. stretch() gives the scale against
 * which collapses() judges the determinant, and inverse() needs a matrix that collapses() does not
 * report.
 */
#include "input/svg_transform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "bevelhost/error.h"
#include "common/quoted_excerpt.h"
#include "input/svg_number.h"

namespace bevelhost {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The arguments of one transform function: numbers, each optionally
// followed by CSS's px or deg.
std::vector<double> arguments(std::string_view text, std::string_view whole) {
    std::vector<double> out;
    size_t pos = 0;
    for (;;) {
        while (pos < text.size() && (isSvgBlank(text[pos]) || text[pos] == ',')) ++pos;
        if (pos >= text.size()) return out;
        const std::optional<double> v = scanSvgNumber(text, pos);
        if (!v) throw Error("cannot read transform " + quotedExcerpt(svgTrimmed(whole)));
        // Units are dropped, not converted: "45deg" gives 45 and "10px" gives 10, as if written
        // bare.
        for (std::string_view unit : {"px", "deg"}) {
            if (text.substr(pos, unit.size()) == unit) pos += unit.size();
        }
        out.push_back(*v);
    }
}

SvgMatrix rotation(double degrees) {
    const double r = degrees * kPi / 180.0;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

SvgMatrix oneTransform(std::string_view name, const std::vector<double>& v) {
    const size_t n = v.size();
    auto arity = [&](bool ok) {
        if (!ok) {
            throw Error("wrong number of values in " + quotedExcerpt(std::string(name) + "()"));
        }
    };
    if (name == "matrix") {
        arity(n == 6);
        return {v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    if (name == "translate") {
        arity(n == 1 || n == 2);
        return svgTranslation(v[0], n == 2 ? v[1] : 0.0);
    }
    if (name == "translateX" || name == "translateY") {
        arity(n == 1);
        return name == "translateX" ? svgTranslation(v[0], 0) : svgTranslation(0, v[0]);
    }
    if (name == "scale") {
        arity(n == 1 || n == 2);
        return svgScaling(v[0], n == 2 ? v[1] : v[0]);
    }
    if (name == "rotate") {
        arity(n == 1 || n == 3);
        if (n == 1) return rotation(v[0]);
        // Moves the centre to the origin, turns, and moves back: rotate(90 10 0) takes (20, 0) to
        // (10, 0), (0, 10) and then (10, 10).
        return svgTranslation(v[1], v[2]) * rotation(v[0]) * svgTranslation(-v[1], -v[2]);
    }
    if (name == "skewX" || name == "skewY") {
        arity(n == 1);
        SvgMatrix t;
        (name == "skewX" ? t.c : t.b) = std::tan(v[0] * kPi / 180.0);
        return t;
    }
    throw Error("unknown transform " + quotedExcerpt(name));
}

}  // namespace

double SvgMatrix::stretch() const {
    // Worked out on the matrix scaled to entries of at most 1, so that
    // squares of huge entries do not overflow.
    const double m = std::max({std::abs(a), std::abs(b), std::abs(c), std::abs(d)});
    // All-zero entries would divide by zero below, so 0 is returned as it is, and so is an
    // infinite entry.
    if (!(m > 0.0) || !std::isfinite(m)) return m;
    const double p = a / m, q = b / m, r = c / m, t = d / m;
    // s is the sum of the squares of the two singular values and det their product, so the larger
    // one solves a quadratic. For scale(3, 4), s is 1.5625 and det 0.75, which gives 1 and, times
    // m, 4.
    const double s = p * p + q * q + r * r + t * t;
    const double det = p * t - q * r;
    // For an even scale the difference is 0 and rounding may take it just below, where the square
    // root would give NaN.
    return m * std::sqrt(0.5 * (s + std::sqrt(std::max(0.0, s * s - 4.0 * det * det))));
}

bool SvgMatrix::collapses() const {
    const double s = stretch();
    if (!std::isfinite(s)) return false;  // beyond any range: refused as such
    if (!(s > 0.0)) return true;
    // Relative to the stretch, so that a small but even scale still draws.
    const double det = (a / s) * (d / s) - (b / s) * (c / s);
    return !(std::abs(det) > 1e-12);
}

SvgMatrix SvgMatrix::inverse() const {
    const double det = a * d - b * c;
    return {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
}

SvgMatrix operator*(const SvgMatrix& n, const SvgMatrix& m) {
    return {n.a * m.a + n.c * m.b, n.b * m.a + n.d * m.b,       n.a * m.c + n.c * m.d,
            n.b * m.c + n.d * m.d, n.a * m.e + n.c * m.f + n.e, n.b * m.e + n.d * m.f + n.f};
}

SvgMatrix svgTranslation(double x, double y) { return {1, 0, 0, 1, x, y}; }
SvgMatrix svgScaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }

SvgMatrix parseSvgTransform(std::string_view text) {
    SvgMatrix m;
    size_t i = 0;
    for (;;) {
        while (i < text.size() && (isSvgBlank(text[i]) || text[i] == ',')) ++i;
        if (i >= text.size() || svgTrimmed(text.substr(i)) == "none") return m;
        const size_t open = text.find('(', i);
        const size_t close = text.find(')', i);
        // A ")" before the next "(" must stop here, or the length of the arguments below would
        // wrap round.
        if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
            throw Error("cannot read transform " + quotedExcerpt(svgTrimmed(text)));
        }
        const std::string_view name = svgTrimmed(text.substr(i, open - i));
        // In "translate(10) scale(2)" a point is scaled first: x = 3 becomes 6, then 16.
        m = m * oneTransform(name, arguments(text.substr(open + 1, close - open - 1), text));
        i = close + 1;
    }
}

}  // namespace bevelhost
