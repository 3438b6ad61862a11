#include "bevelhost/facets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/path.h"
#include "bevelhost/work_limits.h"
#include "geometry/fill_rules.h"
#include "geometry/outline_cleaning.h"
#include "geometry/union_work.h"

namespace bevelhost {

namespace {

// How far (in pixels, at the inner line) a quad reaches past the end of its
// segment into its neighbour's quad, so that pixel centres near the join are
// covered although every corner is rounded to 16.16 on its own.
constexpr double kOverlap = 1.0 / 16.0;

constexpr double kPi = 3.14159265358979323846;

double length(Point p) { return std::hypot(p.x, p.y); }
Point unit(Point p) { return (1.0 / length(p)) * p; }
Point leftNormal(Point u) { return {-u.y, u.x}; }
Point direction(double angle) { return {std::cos(angle), std::sin(angle)}; }

// The corner geometry of one contour vertex: the signed turn from the
// incoming to the outgoing segment, positive where the outline bends toward
// its filled side (a convex corner).
double turnAngle(Point uIn, Point uOut) { return std::atan2(cross(uIn, uOut), dot(uIn, uOut)); }

// Most wedges of one round join: a half turn at the widest wedge turn, and a
// bound on the work a tiny tolerance can ask for.
constexpr int kMaxWedges = 300;
static_assert(kMaxWedges * kMaxFacetTurn >= kPi * (1.0 - 1e-12));

// Widest turn of one round-join wedge: the same as between a curve's chords
// (see kMaxFacetTurn), so that neighbouring wedges differ by at most one
// light level even where the chords are well within the tolerance.
constexpr double kMaxWedgeTurn = kMaxFacetTurn;

// The finest join tolerance that can show: the fill rules' grid rounds every
// corner to 1/1024 pixel, so chords closer to the arc than that only add
// facets (and a tiny tolerance would ask for the most wedges at every join).
constexpr double kFinestJoinTolerance = 1.0 / kFillGridPerPixel;

// One band along contours that are filled on their left: the band lies on
// that side, from position 0 on the contour to 1023 at `width`.
struct BandGeometry {
    double width;
    double leanSign;  // facets lean along leanSign times the band's normal
    BandJoin join;
    double miterLimit;
    double tolerance;
    double distanceStep;  // largest round-join wedge within the tolerance
    double maxShortfall;  // how far short of a sharp convex corner a quad may stop

    // The facet direction for the band's normal m (pointing into the band).
    Point lean(Point m) const { return leanSign * m; }
};

// A miter reaches 1 / cos(turn / 2) band widths from its corner.
bool miterWithinLimit(double turn, double limit) {
    return limit * std::cos(std::abs(turn) / 2.0) >= 1.0;
}

// Triangles that fill the gap at a concave corner: 0 where the two quads
// reach on to the bisector instead (a miter), 1 for a bevel, more for a
// round join.
int joinWedges(const BandGeometry& g, double turn) {
    if (turn >= 0.0) return 0;
    const double c = std::cos(-turn / 2.0);
    // The miter's tip lies w (1 / cos(turn / 2) - 1) beyond the round join;
    // within the tolerance every join looks the same.
    if (g.width * (1.0 - c) <= g.tolerance * c) return 0;
    if (g.join == BandJoin::Miter && miterWithinLimit(turn, g.miterLimit)) return 0;
    if (g.join == BandJoin::Bevel || g.join == BandJoin::Miter) return 1;
    // Within the tolerance, and by the turn as a curve's chords are, down to
    // chords of kShortestTurnChord tolerances at the band's width.
    const double byTurn =
        std::min(std::ceil(-turn / kMaxWedgeTurn),
                 std::floor(g.width * -turn / (kShortestTurnChord * g.tolerance)));
    const double wedges = std::max(std::ceil(-turn / g.distanceStep), byTurn);
    return wedges >= kMaxWedges ? kMaxWedges : std::max(1, integerFrom<int>(wedges));
}

// How far, along the segment and measured at the inner line, a quad runs
// past the vertex that ends it (negative: it stops short of it).
double reachPastCorner(const BandGeometry& g, double turn) {
    if (turn > 0.0) {
        // Convex: up to the neighbour's line, which the quad's inner line
        // meets w cot(turn) past the corner, and no further than the overlap:
        // beyond the bisector the neighbour's smaller positions win anyway.
        // A tip sharper than the miter limit stops at the limit's length, so
        // that no quad reaches far beyond its corner; both quads still cover
        // the tip, and the smaller position still draws its crease.
        const double s = std::sin(turn);
        const double toNeighbourLine = s > 0.0 ? g.width * std::cos(turn) / s : -g.maxShortfall;
        return std::min(std::max(toNeighbourLine, -g.maxShortfall), kOverlap);
    }
    if (joinWedges(g, turn) == 0) {
        // Miter: both quads run on past the bisector of the gap between
        // them, each continuing its own plane, so that the smaller position
        // draws a straight crease from the corner along the bisector.
        return g.width * std::tan(-turn / 2.0) + kOverlap;
    }
    return 0.0;  // the join's triangles fill the corner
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

// `count` triangles from the corner out to the band width, turning from the
// band normal mIn by `turn` (negative).  Each triangle's inner line is a
// chord of the circle of radius w, so its positions are exact along its two
// sides, where it meets the neighbouring triangle or quad, and within
// w (1 / cos(step / 2) - 1) in between.  Each chord runs on a little past
// both ends, so that the triangles overlap their neighbours although every
// corner is rounded to 16.16 on its own.  One triangle is a bevel: its chord
// joins the two quads' inner ends.
void appendFan(const BandGeometry& g, Point corner, Point mIn, double turn, int count,
               std::vector<Facet>& out) {
    const double overlap = std::min(0.25, 0.05 * g.width);
    const double start = std::atan2(mIn.y, mIn.x);
    const double step = turn / count;
    for (int i = 0; i < count; ++i) {
        const Point from = corner + g.width * direction(start + i * step);
        const Point to = corner + g.width * direction(start + (i + 1) * step);
        const Point along = overlap * unit(to - from);
        Facet f;
        f.kind = Facet::Kind::Triangle;
        f.points = {corner, from - along, to + along, corner};
        const Point n = g.lean(direction(start + (i + 0.5) * step));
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

size_t joinFacetCount(const BandGeometry& g, const Corners& k) {
    size_t count = 0;
    for (double turn : k.turn) count += static_cast<size_t>(joinWedges(g, turn));
    return count;
}

void appendContourFacets(const BandGeometry& g, const Contour& c, const Corners& k,
                         std::vector<Facet>& out) {
    const size_t n = c.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t next = (i + 1) % n;
        out.push_back(segmentQuad(g, c[i], c[next], reachPastCorner(g, k.turn[i]),
                                  reachPastCorner(g, k.turn[next])));
        const int wedges = joinWedges(g, k.turn[next]);
        if (wedges > 0) appendFan(g, c[next], leftNormal(k.u[i]), k.turn[next], wedges, out);
    }
}

// Throws before anything is allocated for the facets: Error when the
// segments alone are too many, BandError when the joins of a wide band make
// them so.
void requireFacetCount(size_t quads, size_t joins, size_t facetLimit) {
    const std::string limit = " facets its canvas allows";
    if (quads > facetLimit) {
        throw Error("the shape has " + std::to_string(quads) + " segments, more than the " +
                    std::to_string(facetLimit) + limit);
    }
    if (quads + joins > facetLimit) {
        throw BandError("the band's corners need " + std::to_string(quads + joins) +
                        " facets, more than the " + std::to_string(facetLimit) + limit);
    }
}

void requireBandOptions(const BandOptions& options) {
    if (!(options.width > 0.0) || !std::isfinite(options.width)) {
        throw Error("the band width must be a positive number of pixels");
    }
    if (options.width > kMaxCanvasSide) {
        throw BandError("band width " + shortNumber(options.width) +
                        " is wider than the largest canvas (" + std::to_string(kMaxCanvasSide) +
                        ")");
    }
    if (!(options.miterLimit >= 1.0) || !std::isfinite(options.miterLimit)) {
        throw Error("the miter limit must be a finite number of at least 1");
    }
    if (!(options.tolerance > 0.0) || !std::isfinite(options.tolerance)) {
        throw Error("the join tolerance must be a positive number of pixels");
    }
}

BandGeometry bandGeometry(const BandOptions& options, double width, double leanSign) {
    const double tolerance = std::max(options.tolerance, kFinestJoinTolerance);
    // Round-join wedges whose chords stay within the tolerance of the arc:
    // w (1 / cos(step / 2) - 1) <= tolerance.
    const double distanceStep = 2.0 * std::acos(width / (width + tolerance));
    // At the miter limit a convex corner's inner angle is 2 asin(1 / limit);
    // a quad there stops w cot(angle) short of its corner.
    const double limitAngle = 2.0 * std::asin(1.0 / options.miterLimit);
    const double shortfall =
        limitAngle < kPi / 2.0 ? width * std::cos(limitAngle) / std::sin(limitAngle) : 0.0;
    if (options.sunken) leanSign = -leanSign;
    return {width, leanSign, options.join, options.miterLimit, tolerance, distanceStep, shortfall};
}

std::vector<Contour> reversedAll(std::vector<Contour> contours) {
    for (Contour& c : contours) std::reverse(c.begin(), c.end());
    return contours;
}

// One band along contours filled on their left, with their corners.
struct BandPart {
    BandGeometry geometry;
    std::vector<Contour> contours;
    std::vector<Corners> corners;
};

BandPart bandPart(const BandGeometry& g, std::vector<Contour> contours) {
    BandPart part{g, std::move(contours), {}};
    part.corners.reserve(part.contours.size());
    for (const Contour& c : part.contours) part.corners.push_back(cornersOf(c));
    return part;
}

// The part inside the outline, if the placement has one: raised, its facets
// lean out toward the outline.
void addInnerPart(const BandOptions& options, const std::vector<Contour>& boundary,
                  std::vector<BandPart>& parts) {
    if (options.placement == BandPlacement::Outer) return;
    const double width =
        options.placement == BandPlacement::Inner ? options.width : options.width / 2.0;
    parts.push_back(bandPart(bandGeometry(options, width, -1.0), boundary));
}

// The part outside the outline, if the placement has one: the band along the
// boundary walked backward, whose left is the shape's outside.  Outer and
// emboss fall away from the outline; pillow rises away from it.
void addOuterPart(const BandOptions& options, const std::vector<Contour>& boundary,
                  std::vector<BandPart>& parts) {
    if (options.placement == BandPlacement::Inner) return;
    const double width =
        options.placement == BandPlacement::Outer ? options.width : options.width / 2.0;
    const double lean = options.placement == BandPlacement::Pillow ? -1.0 : 1.0;
    parts.push_back(bandPart(bandGeometry(options, width, lean), reversedAll(boundary)));
}

std::vector<Facet> facetsOf(const std::vector<BandPart>& parts, size_t facetLimit) {
    size_t quads = 0, joins = 0;
    for (const BandPart& part : parts) {
        for (size_t i = 0; i < part.contours.size(); ++i) {
            quads += part.contours[i].size();
            joins += joinFacetCount(part.geometry, part.corners[i]);
        }
    }
    requireFacetCount(quads, joins, facetLimit);
    std::vector<Facet> facets;
    facets.reserve(quads + joins);
    for (const BandPart& part : parts) {
        for (size_t i = 0; i < part.contours.size(); ++i) {
            appendContourFacets(part.geometry, part.contours[i], part.corners[i], facets);
        }
    }
    return facets;
}

Contour polygonOf(const Facet& f) {
    if (f.kind == Facet::Kind::Triangle) return {f.points[0], f.points[1], f.points[2]};
    return {f.points.begin(), f.points.end()};
}

// The facets of the band's part outside the outline, if it has one.
std::vector<Facet> outsideFacets(const BandOptions& options, const std::vector<Contour>& boundary,
                                 size_t facetLimit) {
    std::vector<BandPart> outside;
    addOuterPart(options, boundary, outside);
    return facetsOf(outside, facetLimit);
}

// The part of a polygon on one side of an axis-parallel line (one step of
// Sutherland and Hodgman's clipping): `axis` 0 for x, 1 for y, `keepBelow`
// for the side of smaller values.
Contour clippedAt(const Contour& polygon, int axis, double line, bool keepBelow) {
    auto along = [axis](Point p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](Point p) { return keepBelow ? along(p) <= line : along(p) >= line; };
    Contour out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) {
            const double t = (line - along(a)) / (along(b) - along(a));
            Point cut = a + t * (b - a);
            (axis == 0 ? cut.x : cut.y) = line;  // exactly on the line
            out.push_back(cut);
        }
    }
    return out;
}

Contour clippedToBox(const Contour& polygon, const Bounds& box) {
    Contour c = clippedAt(polygon, 0, box.minX, false);
    c = clippedAt(c, 0, box.maxX, true);
    c = clippedAt(c, 1, box.minY, false);
    return clippedAt(c, 1, box.maxY, true);
}

// A pixel beyond the canvas on every side: what the picture's pixels see.
Bounds canvasBox(int width, int height) {
    return {-1.0, -1.0, static_cast<double>(width) + 1.0, static_cast<double>(height) + 1.0};
}

// Where the lines through a, b and through c, d cross (not parallel).
Point crossing(Point a, Point b, Point c, Point d) {
    const Point r = b - a;
    const Point s = d - c;
    return a + (cross(c - a, s) / cross(r, s)) * r;
}

// The end of the run of a round join's triangles that starts at `first`:
// consecutive triangles around the same corner.
size_t fanEnd(const std::vector<Facet>& facets, size_t first) {
    size_t end = first + 1;
    while (end < facets.size() && facets[end].kind == Facet::Kind::Triangle &&
           facets[end].points[0].x == facets[first].points[0].x &&
           facets[end].points[0].y == facets[first].points[0].y) {
        ++end;
    }
    return end;
}

// A round join's area as one polygon: the corner, the first chord's outer
// end, the points where neighbouring chords meet on the arc, the last
// chord's outer end.  Each triangle's chord runs on a little past its
// neighbour's (so that the drawn facets overlap); the slivers beyond the
// arc's polygon that this leaves out reach less than 0.01 pixel, while
// hundreds of triangles sharing one corner make a slow union.
Contour fanOutline(const std::vector<Facet>& facets, size_t first, size_t end) {
    Contour outline{facets[first].points[0], facets[first].points[1]};
    for (size_t i = first; i + 1 < end; ++i) {
        const Facet& a = facets[i];
        const Facet& b = facets[i + 1];
        outline.push_back(crossing(a.points[1], a.points[2], b.points[1], b.points[2]));
    }
    outline.push_back(facets[end - 1].points[2]);
    return outline;
}

// The shape with the area of every facet added, within `box`: a miter or a
// wide band may reach far beyond the canvas, and there its long edges would
// only cost the union time.
struct GrownArea {
    Shape shape;
    // Whether `shape` is resolved; if not, it is the boundary with every
    // polygon turned to run positive, whose nonzero area is the same union.
    bool united;
};

GrownArea grownBy(const std::vector<Contour>& boundary, const std::vector<Facet>& facets,
                  const Bounds& box) {
    if (facets.empty()) return {Shape{boundary, FillRule::NonZero}, true};
    std::vector<Contour> polygons;
    polygons.reserve(facets.size());
    for (size_t i = 0; i < facets.size();) {
        size_t end = i + 1;
        Contour p;
        if (facets[i].kind == Facet::Kind::Triangle && (end = fanEnd(facets, i)) > i + 1) {
            p = fanOutline(facets, i, end);
        } else {
            p = polygonOf(facets[i]);
        }
        p = clippedToBox(p, box);
        if (p.size() >= 3) polygons.push_back(std::move(p));
        i = end;
    }
    if (unitesCheaply(polygons)) {
        return {Shape{unitedArea(boundary, polygons), FillRule::NonZero}, true};
    }
    // Thousands of long facets piled over every place (a wide band along
    // fine teeth): the drawing's own scan of the nonzero rule finds the same
    // area in time linear in the edges it crosses.
    Shape piled{boundary, FillRule::NonZero};
    for (Contour& p : polygons) {
        if (signedArea(p) < 0.0) std::reverse(p.begin(), p.end());
        piled.contours.push_back(std::move(p));
    }
    return {std::move(piled), false};
}

}  // namespace

std::vector<Contour> orientedBoundary(const Shape& shape) {
    requireInputShape(shape);
    std::vector<Contour> result;
    for (const Contour& resolved : filledBoundary(shape)) {
        Contour c = cleanedOutline(resolved);
        if (c.size() >= 3) result.push_back(std::move(c));
    }
    return result;
}

std::vector<Facet> facetsAlong(const std::vector<Contour>& boundary, const BandOptions& options,
                               size_t facetLimit) {
    requireBandOptions(options);
    std::vector<BandPart> parts;
    addInnerPart(options, boundary, parts);
    addOuterPart(options, boundary, parts);
    return facetsOf(parts, facetLimit);
}

BandRegions regionsAlong(const std::vector<Contour>& boundary, const BandOptions& options,
                         int width, int height) {
    requireCanvas(width, height);
    requireBandOptions(options);
    const std::vector<Facet> outside = outsideFacets(options, boundary, maxFacets(width, height));
    GrownArea grown = grownBy(boundary, outside, canvasBox(width, height));
    BandRegions r{std::move(grown.shape), std::nullopt, false};
    if (options.placement != BandPlacement::Outer) return r;
    if (!grown.united) {
        r.bandOutsideShape = true;
        return r;
    }
    // The painted region less the shape: the shape's boundary walked
    // backward winds -1 around its inside.
    Shape ring = r.painted;
    for (Contour& c : reversedAll(boundary)) ring.contours.push_back(std::move(c));
    r.band = Shape{filledBoundary(ring), FillRule::NonZero};
    return r;
}

std::vector<Facet> buildBandFacets(const Shape& shape, const BandOptions& options,
                                   size_t facetLimit) {
    requireBandOptions(options);
    return facetsAlong(orientedBoundary(shape), options, facetLimit);
}

Shape paintedRegion(const Shape& shape, const BandOptions& options, int width, int height) {
    return bandRegions(shape, options, width, height).painted;
}

BandRegions bandRegions(const Shape& shape, const BandOptions& options, int width, int height) {
    requireCanvas(width, height);
    requireBandOptions(options);  // before the shape is resolved
    return regionsAlong(orientedBoundary(shape), options, width, height);
}

Bounds paintedBounds(const Shape& shape, const BandOptions& options) {
    requireBandOptions(options);
    const std::vector<Contour> boundary = orientedBoundary(shape);
    Shape all{boundary, FillRule::NonZero};
    // Only bounds: no union, so the largest canvas's facet limit will do.
    for (const Facet& f :
         outsideFacets(options, boundary, maxFacets(kMaxCanvasSide, kMaxCanvasSide))) {
        all.contours.push_back(polygonOf(f));
    }
    return boundsOf(all);
}

}  // namespace bevelhost
