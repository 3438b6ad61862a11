#include "bevelhost/facets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/work_limits.h"

namespace bevelhost {

namespace {

// Points closer than this are one point: such a segment has no direction
// worth trusting, and its quad would be far thinner than any pixel.
constexpr double kMergeDistance = 1.0 / 1024.0;

// How far (in pixels, at the inner line) a quad reaches past the end of its
// segment into its neighbour's quad, so that pixel centres near the join are
// covered although every corner is rounded to 16.16 on its own.
constexpr double kOverlap = 1.0 / 16.0;

// Offset of the two probe points on either side of a segment that decide
// which side the fill rule fills.
constexpr double kProbeOffset = 1.0 / 4096.0;

constexpr double kPi = 3.14159265358979323846;

double length(Point p) { return std::hypot(p.x, p.y); }
Point unit(Point p) { return (1.0 / length(p)) * p; }
Point leftNormal(Point u) { return {-u.y, u.x}; }
Point direction(double angle) { return {std::cos(angle), std::sin(angle)}; }

// Segment ends closer than kMergeDistance, or a point where the outline
// doubles straight back on itself, which bounds nothing.
bool merges(Point a, Point b) { return length(b - a) <= kMergeDistance; }

bool isSpikeTip(Point prev, Point tip, Point next) {
    const Point a = tip - prev;
    const Point b = next - tip;
    const bool reverses = std::abs(cross(a, b)) <= 1e-12 * length(a) * length(b) && dot(a, b) < 0.0;
    return reverses || merges(prev, next);
}

// Drops repeated points and spike tips in one pass, as a stack: each point
// is pushed once and popped at most once.  Removing a tip can bring its two
// neighbours together; the later one then merges into the earlier, so no
// zero-length segment is left behind.  Every consecutive triple in the
// result is then clean; only those across the closing join are left, and
// each step there removes a point too.
Contour cleaned(const Contour& raw) {
    Contour pts;
    pts.reserve(raw.size());
    for (Point p : raw) {
        if (!pts.empty() && merges(pts.back(), p)) continue;
        while (pts.size() >= 2 && isSpikeTip(pts[pts.size() - 2], pts.back(), p)) pts.pop_back();
        if (pts.empty() || !merges(pts.back(), p)) pts.push_back(p);
    }
    size_t first = 0;
    size_t last = pts.size();  // one past
    while (last - first >= 3) {
        if (merges(pts[last - 1], pts[first]) ||
            isSpikeTip(pts[last - 2], pts[last - 1], pts[first])) {
            --last;
        } else if (isSpikeTip(pts[last - 1], pts[first], pts[first + 1])) {
            ++first;
        } else {
            break;
        }
    }
    if (last - first < 3) return {};
    return Contour(pts.begin() + static_cast<std::ptrdiff_t>(first),
                   pts.begin() + static_cast<std::ptrdiff_t>(last));
}

size_t longestSegment(const Contour& c) {
    size_t best = 0;
    double bestLength = -1.0;
    for (size_t i = 0; i < c.size(); ++i) {
        const double l = length(c[(i + 1) % c.size()] - c[i]);
        if (l > bestLength) {
            bestLength = l;
            best = i;
        }
    }
    return best;
}

// The corner geometry of one contour vertex: the signed turn from the
// incoming to the outgoing segment, positive where the outline bends toward
// its filled side (a convex corner).
double turnAngle(Point uIn, Point uOut) { return std::atan2(cross(uIn, uOut), dot(uIn, uOut)); }

struct BandGeometry {
    double width;
    double fanStep;  // largest angle of one fan triangle
    bool sunken;

    // The facet direction for an inward normal m.
    Point lean(Point m) const { return sunken ? m : -1.0 * m; }
};

// How far, along the segment and measured at the inner line, a quad runs
// past the vertex that ends it (negative: it stops short of it).
double reachPastCorner(const BandGeometry& g, double turn) {
    if (turn > 0.0) {
        // Convex: up to the neighbour's line, which the quad's inner line
        // meets w cot(turn) past the corner, and no further than the overlap:
        // beyond the bisector the neighbour's smaller positions win anyway.
        const double s = std::sin(turn);
        const double toNeighbourLine = s > 0.0 ? g.width * std::cos(turn) / s : kOverlap;
        return std::min(toNeighbourLine, kOverlap);
    }
    if (-turn <= g.fanStep / 2.0) {
        // Nearly straight concave join: both quads reach past the bisector of
        // the small gap between them, where the line distance is within
        // w (1 - cos(turn)) of the true one.
        return g.width * std::tan(-turn / 2.0) + kOverlap;
    }
    return 0.0;  // a fan fills the corner
}

Facet segmentQuad(const BandGeometry& g, Point a, Point b, double startReach, double endReach) {
    const Point d = b - a;
    const double len = length(d);
    const Point u = (1.0 / len) * d;
    const Point m = leftNormal(u);
    const Point inset = g.width * m;

    Facet f;
    f.kind = Facet::Kind::Quad;
    const Point p2 = b + endReach * u + inset;
    Point p3 = a - startReach * u + inset;
    const double innerLength = len + startReach + endReach;
    if (innerLength <= 0.0) {
        // The two end sides cross before the inner line (a short segment
        // between sharp corners): cover the triangle up to where they meet,
        // keeping P2 on the inner line as the tip of a zero-area spike.
        const double depth = len / (-(startReach + endReach));
        p3 = a + std::min(depth, 1.0) * (-startReach * u + inset);
    }
    f.points = {a, b, p2, p3};
    const Point n = g.lean(m);
    f.nx = n.x;
    f.ny = n.y;
    return f;
}

double fanOverlap(const BandGeometry& g) { return std::min(0.25 / g.width, 0.05); }

bool hasFan(const BandGeometry& g, double turn) { return turn < 0.0 && -turn > g.fanStep / 2.0; }

// Triangles in the fan of a concave corner; the band width's bound keeps the
// count below a thousand.
int fanCount(const BandGeometry& g, double turn) {
    const double sweep = turn - 2.0 * fanOverlap(g);
    return std::max(1, integerFrom<int>(std::ceil(-sweep / g.fanStep)));
}

// Triangles from the corner out to the band width, turning from inward
// normal mIn to mOut by `turn` (negative), each overlapping its neighbours
// slightly.  Each triangle's inner line is a tangent of the circle of radius
// w, so its positions are exact along its middle direction.
void appendFan(const BandGeometry& g, Point corner, Point mIn, double turn,
               std::vector<Facet>& out) {
    const double overlap = fanOverlap(g);
    const double start = std::atan2(mIn.y, mIn.x) + overlap;
    const double sweep = turn - 2.0 * overlap;
    const int count = fanCount(g, turn);
    const double step = sweep / count;
    const double radius = g.width / std::cos(step / 2.0);
    for (int i = 0; i < count; ++i) {
        const double a0 = start + i * step;
        Facet f;
        f.kind = Facet::Kind::Triangle;
        f.points = {corner, corner + radius * direction(a0), corner + radius * direction(a0 + step),
                    corner};
        const Point n = g.lean(direction(a0 + step / 2.0));
        f.nx = n.x;
        f.ny = n.y;
        out.push_back(f);
    }
}

// A contour's unit segment directions u[i] (from vertex i to i + 1) and its
// turns, turn[i] at vertex i from segment i - 1 to segment i.
struct Corners {
    std::vector<Point> u;
    std::vector<double> turn;
};

Corners cornersOf(const Contour& c) {
    const size_t n = c.size();
    Corners k{std::vector<Point>(n), std::vector<double>(n)};
    for (size_t i = 0; i < n; ++i) k.u[i] = unit(c[(i + 1) % n] - c[i]);
    for (size_t i = 0; i < n; ++i) k.turn[i] = turnAngle(k.u[(i + n - 1) % n], k.u[i]);
    return k;
}

size_t fanFacetCount(const BandGeometry& g, const Corners& k) {
    size_t count = 0;
    for (double turn : k.turn) {
        if (hasFan(g, turn)) count += static_cast<size_t>(fanCount(g, turn));
    }
    return count;
}

void appendContourFacets(const BandGeometry& g, const Contour& c, const Corners& k,
                         std::vector<Facet>& out) {
    const size_t n = c.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t next = (i + 1) % n;
        out.push_back(segmentQuad(g, c[i], c[next], reachPastCorner(g, k.turn[i]),
                                  reachPastCorner(g, k.turn[next])));
        if (hasFan(g, k.turn[next])) appendFan(g, c[next], leftNormal(k.u[i]), k.turn[next], out);
    }
}

// Throws before anything is allocated for the facets: Error when the
// segments alone are too many, BandError when the round corners of a wide
// band make them so.
void requireFacetCount(size_t quads, size_t fans, size_t facetLimit) {
    const std::string limit = " facets for its canvas (" + std::to_string(facetLimit) + ")";
    if (quads > facetLimit) {
        throw Error("the shape has " + std::to_string(quads) + " segments, more than the limit of" +
                    limit);
    }
    if (quads + fans > facetLimit) {
        throw BandError("the band's round corners need " + std::to_string(quads + fans) +
                        " facets, more than the limit of" + limit);
    }
}

}  // namespace

std::vector<Contour> orientedBoundary(const Shape& shape) {
    requireInputShape(shape);
    std::vector<Contour> result;
    for (const Contour& raw : shape.contours) {
        Contour c = cleaned(raw);
        if (c.size() < 3) continue;
        const size_t i = longestSegment(c);
        const Point a = c[i];
        const Point b = c[(i + 1) % c.size()];
        const Point mid = 0.5 * (a + b);
        const Point left = kProbeOffset * leftNormal(unit(b - a));
        const bool filledLeft = isFilled(shape, mid + left);
        const bool filledRight = isFilled(shape, mid - left);
        if (filledLeft == filledRight) continue;  // not a boundary of the filled area
        if (!filledLeft) std::reverse(c.begin(), c.end());
        result.push_back(std::move(c));
    }
    return result;
}

std::vector<Facet> buildBandFacets(const Shape& shape, const BandOptions& options,
                                   size_t facetLimit) {
    if (!(options.width > 0.0) || !std::isfinite(options.width)) {
        throw Error("the band width must be a positive number of pixels");
    }
    if (options.width > kMaxCanvasSide) {
        throw BandError("band width " + shortNumber(options.width) +
                        " is wider than the largest canvas (" + std::to_string(kMaxCanvasSide) +
                        ")");
    }
    // Fan triangles of at most 10 degrees, fewer for wide bands: the chord
    // of each stays within 1/16 pixel of the round join.
    const double chordLimit = 2.0 * std::acos(std::max(-1.0, 1.0 - 1.0 / (16.0 * options.width)));
    BandGeometry g{options.width, std::min(10.0 * kPi / 180.0, chordLimit), options.sunken};

    const std::vector<Contour> boundary = orientedBoundary(shape);
    std::vector<Corners> corners;
    corners.reserve(boundary.size());
    size_t quads = 0, fans = 0;
    for (const Contour& c : boundary) {
        corners.push_back(cornersOf(c));
        quads += c.size();
        fans += fanFacetCount(g, corners.back());
    }
    requireFacetCount(quads, fans, facetLimit);

    std::vector<Facet> facets;
    facets.reserve(quads + fans);
    for (size_t i = 0; i < boundary.size(); ++i) {
        appendContourFacets(g, boundary[i], corners[i], facets);
    }
    return facets;
}

}  // namespace bevelhost
