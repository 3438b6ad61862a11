#include "geometry/fill_rules.h"

#include <algorithm>
#include <boost/polygon/polygon.hpp>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "geometry/contour_crossings.h"
#include "geometry/fixed_point.h"
#include "geometry/uncrossed_contours.h"
#include "geometry/union_work.h"

namespace bevelhost {

// The one property of the sweep: which rule turns a winding number into
// filled.  Its value travels with every edge, so the count test below can
// read it.
struct FillProperty {
    FillRule rule;
    friend bool operator==(FillProperty a, FillProperty b) { return a.rule == b.rule; }
    friend bool operator<(FillProperty a, FillProperty b) { return a.rule < b.rule; }
    friend bool operator>(FillProperty a, FillProperty b) { return b < a; }
    friend bool operator!=(FillProperty a, FillProperty b) { return !(a == b); }
};

}  // namespace bevelhost

namespace boost::polygon {

// Boost.Polygon's sweep keeps the exact winding count of every region and
// calls a region filled where the count is positive.  For this one property
// type the fill rules decide instead: nonzero for any count but 0, even-odd
// for odd counts.
template <>
inline void
scanline<int, bevelhost::FillProperty, std::vector<bevelhost::FillProperty>>::set_unique_property(
    std::vector<bevelhost::FillProperty>& filled, const property_map& counts) {
    filled.clear();
    for (const auto& [property, count] : counts) {
        const bool in =
            property.rule == bevelhost::FillRule::NonZero ? count != 0 : (count & 1) != 0;
        if (in) filled.push_back(property);
    }
}

}  // namespace boost::polygon

namespace bevelhost {

namespace {

namespace gtl = boost::polygon;
using GridPoint = gtl::point_data<int>;
using HalfEdge = std::pair<GridPoint, GridPoint>;

// Keeps an edge of the sweep's result wherever filled meets unfilled,
// oriented with the filled side as the polygon set expects it.
struct BoundaryOutput {
    template <typename Result, typename Key>
    void operator()(Result& result, const HalfEdge& edge, const Key& left, const Key& right) {
        if (left.empty() == right.empty()) return;
        std::pair<HalfEdge, int> element{edge, 1};
        if (edge.second < edge.first) element.second = -element.second;
        if (gtl::scanline_base<int>::is_vertical(edge)) element.second = -element.second;
        if (left.empty()) element.second = -element.second;
        result.insert_clean(element);
    }
};

using Sweep = gtl::property_merge<int, FillProperty, std::vector<FillProperty>, BoundaryOutput>;

int toGrid(double v, size_t contour) {
    if (!std::isfinite(v))
        throw Error("non-finite coordinate in contour " + std::to_string(contour));
    requireFixedRange(v);
    return integerFrom<int>(std::nearbyint(v * kFillGridPerPixel));
}

// One edge as the sweep takes it: from its larger to its smaller end, with
// the winding it adds, the same encoding as Boost.Polygon's own polygon
// insertion of a counter-clockwise polygon.
void addEdge(Sweep& sweep, GridPoint from, GridPoint to, FillRule rule) {
    int winding = 1;
    if (from < to) {
        std::swap(from, to);
        winding = -winding;
    }
    if (from.x() == to.x()) winding = -winding;
    sweep.get_property_merge_data().push_back({{from, to}, {FillProperty{rule}, winding}});
}

std::vector<GridPoint> gridPointsOf(const Contour& c, size_t contour) {
    std::vector<GridPoint> grid;
    grid.reserve(c.size());
    for (Point p : c) grid.emplace_back(toGrid(p.x, contour), toGrid(p.y, contour));
    return grid;
}

// The set's edges, each as often as it counts, directed so that the filled
// side is on the left.  The set keeps an edge from its smaller end with a
// count whose sign gives the direction, the other way round for vertical
// edges.
std::vector<HalfEdge> directedEdges(const gtl::polygon_set_data<int>& set) {
    std::vector<HalfEdge> edges;
    for (const auto& [edge, count] : set) {
        const bool forward = (count > 0) != gtl::scanline_base<int>::is_vertical(edge);
        const HalfEdge directed = forward ? edge : HalfEdge{edge.second, edge.first};
        for (int n = count < 0 ? -count : count; n > 0; --n) edges.push_back(directed);
    }
    std::sort(edges.begin(), edges.end());
    return edges;
}

std::int64_t crossOf(GridPoint o, GridPoint a, GridPoint b) {
    const std::int64_t ax = std::int64_t{a.x()} - o.x(), ay = std::int64_t{a.y()} - o.y();
    const std::int64_t bx = std::int64_t{b.x()} - o.x(), by = std::int64_t{b.y()} - o.y();
    return ax * by - ay * bx;
}

// How far `out` turns clockwise from `back`, both leaving v, in (0, 2 pi].
double clockwiseTurn(GridPoint v, GridPoint back, GridPoint out) {
    const double bx = double(back.x()) - v.x(), by = double(back.y()) - v.y();
    const double ox = double(out.x()) - v.x(), oy = double(out.y()) - v.y();
    const double turn = std::atan2(ox * by - oy * bx, ox * bx + oy * by);
    return turn > 0.0 ? turn : turn + 2.0 * 3.14159265358979323846;
}

// The unused edge leaving the end of `arriving` that turns least clockwise
// from the way back: at a vertex where filled wedges meet, the one that
// bounds the same wedge, so that loops touch there without crossing.
// edges.size() when there is none.
size_t nextEdge(const std::vector<HalfEdge>& edges, const std::vector<bool>& used,
                const HalfEdge& arriving) {
    const GridPoint v = arriving.second;
    auto first =
        std::lower_bound(edges.begin(), edges.end(), HalfEdge{v, GridPoint{INT_MIN, INT_MIN}});
    size_t best = edges.size();
    double bestTurn = 0.0;
    for (auto it = first; it != edges.end() && it->first == v; ++it) {
        const size_t i = static_cast<size_t>(it - edges.begin());
        if (used[i]) continue;
        const double turn = clockwiseTurn(v, arriving.first, it->second);
        if (best == edges.size() || turn < bestTurn) {
            best = i;
            bestTurn = turn;
        }
    }
    return best;
}

// A closed loop on the grid as a contour from its largest point (by x, then
// y), as Boost.Polygon's own polygons start; points on a straight run
// between their neighbours are dropped.
Contour contourOf(std::vector<GridPoint> loop) {
    std::rotate(loop.begin(), std::max_element(loop.begin(), loop.end()), loop.end());
    Contour c;
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        const GridPoint prev = loop[(i + n - 1) % n], p = loop[i], next = loop[(i + 1) % n];
        if (crossOf(prev, p, next) == 0 &&
            (std::int64_t{p.x()} - prev.x()) * (std::int64_t{next.x()} - p.x()) +
                    (std::int64_t{p.y()} - prev.y()) * (std::int64_t{next.y()} - p.y()) >
                0) {
            continue;
        }
        c.push_back({p.x() / kFillGridPerPixel, p.y() / kFillGridPerPixel});
    }
    return c;
}

std::uint64_t keyOf(GridPoint p) {
    return std::uint64_t{static_cast<std::uint32_t>(p.x())} << 32 |
           static_cast<std::uint32_t>(p.y());
}

// The filled area's boundary as simple closed loops, traced here rather than
// by Boost.Polygon's polygon formation: where intersections were rounded to
// the grid among long, nearly parallel edges, that formation can meet a
// vertex it cannot close, and then it drops the outline and leaks its pieces
// (the facets fuzz target's leak inputs).  Here a chain that does not close
// is left out, and nothing is held beyond the call.  Where a chain comes back
// to one of its own points, the loop since that point is a contour of its
// own, so that areas or holes touching at a point keep their own outlines,
// as Boost.Polygon's polygons do.
std::vector<Contour> contoursOf(const gtl::polygon_set_data<int>& filled) {
    const std::vector<HalfEdge> edges = directedEdges(filled);
    std::vector<bool> used(edges.size(), false);
    std::vector<Contour> out;
    std::vector<GridPoint> chain;
    std::unordered_map<std::uint64_t, size_t> inChain;  // a point's index in the chain
    for (size_t start = 0; start < edges.size(); ++start) {
        if (used[start]) continue;
        used[start] = true;
        chain.assign(1, edges[start].first);
        inChain.clear();
        inChain[keyOf(chain[0])] = 0;
        for (size_t at = start;;) {
            const GridPoint w = edges[at].second;
            const auto seen = inChain.find(keyOf(w));
            if (seen == inChain.end()) {
                inChain[keyOf(w)] = chain.size();
                chain.push_back(w);
            } else {
                const size_t k = seen->second;
                const std::vector<GridPoint> loop(chain.begin() + static_cast<std::ptrdiff_t>(k),
                                                  chain.end());
                Contour c = contourOf(loop);
                if (c.size() >= 3) out.push_back(std::move(c));
                for (size_t i = k + 1; i < chain.size(); ++i) inChain.erase(keyOf(chain[i]));
                chain.resize(k + 1);
                if (k == 0) break;  // back at the start: the chain is closed
            }
            const size_t next = nextEdge(edges, used, edges[at]);
            if (next == edges.size()) break;  // an open chain: left out
            used[next] = true;
            at = next;
        }
    }
    return out;
}

// Boost.Polygon's sweep wants edges that meet only at their ends.  Its
// intersection pass splits them where they cross, rounding each crossing
// to the grid; among long, nearly parallel edges the rounded pieces can
// cross again, and then the sweep's order of edges breaks (it has lost and
// leaked parts of its own structure on fuzz inputs).  So the pass runs
// again until it splits nothing more, at most a few times.
constexpr int kMaxIntersectionPasses = 8;

void splitUntilNoded(Sweep& sweep) {
    auto& edges = sweep.get_property_merge_data();
    if (edges.empty()) return;  // the pass reads a first edge
    for (int pass = 0; pass < kMaxIntersectionPasses; ++pass) {
        std::remove_reference_t<decltype(edges)> split;
        gtl::line_intersection<int>::validate_scan(split, edges.begin(), edges.end());
        const bool unchanged = split.size() == edges.size();
        edges.swap(split);
        if (unchanged) return;
    }
}

std::vector<Contour> resolved(Sweep& sweep) {
    splitUntilNoded(sweep);
    gtl::polygon_set_data<int> filled;
    sweep.merge(filled);
    return contoursOf(filled);
}

std::vector<std::vector<GridPoint>> gridContoursOf(const std::vector<Contour>& contours) {
    std::vector<std::vector<GridPoint>> grid;
    grid.reserve(contours.size());
    for (size_t k = 0; k < contours.size(); ++k) grid.push_back(gridPointsOf(contours[k], k + 1));
    return grid;
}

void addGridContours(Sweep& sweep, const std::vector<std::vector<GridPoint>>& contours,
                     FillRule rule) {
    for (const std::vector<GridPoint>& grid : contours) {
        for (size_t i = 0; i < grid.size(); ++i) {
            const GridPoint a = grid[i];
            const GridPoint b = grid[(i + 1) % grid.size()];
            if (a != b) addEdge(sweep, a, b, rule);
        }
    }
}

void addContours(Sweep& sweep, const std::vector<Contour>& contours, FillRule rule) {
    addGridContours(sweep, gridContoursOf(contours), rule);
}

// The contour without repeated neighbours, the last and first included: the
// edges the sweep is given.
std::vector<GridVertex> distinctNeighbours(const std::vector<GridPoint>& grid) {
    std::vector<GridVertex> out;
    out.reserve(grid.size());
    for (const GridPoint& p : grid) {
        const GridVertex v{p.x(), p.y()};
        if (out.empty() || !(out.back() == v)) out.push_back(v);
    }
    while (out.size() > 1 && out.back() == out.front()) out.pop_back();
    return out;
}

bool fills(FillRule rule, int winding) {
    return rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
}

bool sweepsBefore(const GridVertex& a, const GridVertex& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// Without crossings every contour bounds the filled area or lies within it
// (or without) altogether, by the windings on its two sides.  The contours
// come out as the polygon library's would: filled side on the left, from
// their largest point, in the order of their smallest points.
std::vector<Contour> uncrossedBoundary(const std::vector<std::vector<GridVertex>>& contours,
                                       const std::vector<ContourWindings>& windings,
                                       FillRule rule) {
    std::vector<size_t> kept;
    std::vector<GridVertex> smallest(contours.size());
    for (size_t c = 0; c < contours.size(); ++c) {
        if (contours[c].size() < 3) continue;
        if (fills(rule, windings[c].inside) == fills(rule, windings[c].outside)) continue;
        smallest[c] = *std::min_element(contours[c].begin(), contours[c].end(), sweepsBefore);
        kept.push_back(c);
    }
    std::sort(kept.begin(), kept.end(),
              [&](size_t a, size_t b) { return sweepsBefore(smallest[a], smallest[b]); });
    std::vector<Contour> out;
    out.reserve(kept.size());
    for (const size_t c : kept) {
        std::vector<GridPoint> loop;
        loop.reserve(contours[c].size());
        for (const GridVertex v : contours[c]) loop.emplace_back(v.x, v.y);
        const bool runsPositive = windings[c].inside > windings[c].outside;
        if (runsPositive != fills(rule, windings[c].inside)) std::reverse(loop.begin(), loop.end());
        Contour k = contourOf(std::move(loop));
        if (k.size() >= 3) out.push_back(std::move(k));
    }
    return out;
}

// Resolved areas (outer contours positive, holes negative) and polygons
// turned to positive area wind 0 nowhere they cover, so the nonzero rule
// over any of them together is their union.
std::vector<Contour> unionOf(const std::vector<Contour>& contours) {
    Sweep sweep;
    addContours(sweep, contours, FillRule::NonZero);
    return resolved(sweep);
}

// Polygons united a run at a time, then the runs' areas two at a time.  The
// sweep tests every pair of edges whose x ranges overlap, so one sweep over
// thousands of polygons piled up in one place costs their square; a run's
// union keeps only its outline, so the long edges shared by neighbouring
// polygons drop out early.
constexpr size_t kPolygonsPerRun = 4;

std::vector<Contour> unitedRuns(std::vector<std::vector<Contour>>&& areas) {
    while (areas.size() > 1) {
        std::vector<std::vector<Contour>> merged((areas.size() + 1) / 2);
        for (size_t i = 0; i < areas.size(); i += 2) {
            merged[i / 2] = std::move(areas[i]);
            if (i + 1 < areas.size()) {
                for (Contour& c : areas[i + 1]) merged[i / 2].push_back(std::move(c));
                merged[i / 2] = unionOf(merged[i / 2]);
            }
        }
        areas = std::move(merged);
    }
    return areas.empty() ? std::vector<Contour>{} : std::move(areas.front());
}

// Bits 0, 2, 4, ... of the result are those of v.
std::uint64_t spreadBits(std::uint32_t v) {
    std::uint64_t x = v;
    x = (x | x << 16) & 0x0000FFFF0000FFFFu;
    x = (x | x << 8) & 0x00FF00FF00FF00FFu;
    x = (x | x << 4) & 0x0F0F0F0F0F0F0F0Fu;
    x = (x | x << 2) & 0x3333333333333333u;
    return (x | x << 1) & 0x5555555555555555u;
}

// The areas along a Z-order curve through their first points, so that
// areas united two at a time lie near each other and each union's outline
// stays short (in the order given, scattered areas would make every union
// a scatter of pieces).
std::vector<std::vector<Contour>> inPlaceOrder(std::vector<std::vector<Contour>> areas) {
    std::vector<std::pair<std::uint64_t, size_t>> keys;
    keys.reserve(areas.size());
    for (size_t i = 0; i < areas.size(); ++i) {
        std::uint64_t key = 0;
        if (!areas[i].empty() && !areas[i][0].empty()) {
            // Coordinates within the fixed range, in steps of 1/64 pixel.
            const auto cell = [](double v) {
                const double c = std::clamp((v + kMaxCoordinate) * 64.0, 0.0, 4294967295.0);
                return integerFrom<std::uint32_t>(std::isfinite(c) ? c : 0.0);
            };
            const Point p = areas[i][0][0];
            key = spreadBits(cell(p.x)) | spreadBits(cell(p.y)) << 1;
        }
        keys.emplace_back(key, i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::vector<Contour>> ordered;
    ordered.reserve(areas.size());
    for (const auto& [key, i] : keys) ordered.push_back(std::move(areas[i]));
    return ordered;
}

}  // namespace

bool pilesUp(const std::vector<std::vector<Contour>>& areas) {
    if (areas.size() <= kAreasForOneSweep) return false;
    std::vector<Contour> boxes;
    boxes.reserve(areas.size());
    for (const std::vector<Contour>& area : areas) {
        const Bounds b = boundsOf(Shape{area, FillRule::NonZero});
        if (b.empty()) continue;
        boxes.push_back({{b.minX, b.minY}, {b.maxX, b.minY}, {b.maxX, b.maxY}, {b.minX, b.maxY}});
    }
    const std::uint64_t allowed = kPiledWorkPerArea * areas.size();
    return unionWork(boxes, allowed) > allowed;
}

namespace {

// Many simple contours that all run the same way wind never below 0 (or
// never above), so their nonzero area is their union: worked out two at a
// time instead of by one sweep.
std::optional<std::vector<Contour>> unitedSameWay(const Shape& shape) {
    if (shape.fillRule != FillRule::NonZero || shape.contours.size() <= kAreasForOneSweep) {
        return std::nullopt;
    }
    const bool positive = signedArea(shape.contours.front()) > 0.0;
    std::vector<std::vector<Contour>> areas;
    areas.reserve(shape.contours.size());
    for (const Contour& c : shape.contours) {
        const double area = signedArea(c);
        if (!(positive ? area > 0.0 : area < 0.0)) return std::nullopt;
        areas.push_back({c});
        if (contoursMayCross(areas.back())) return std::nullopt;
        if (!positive) std::reverse(areas.back()[0].begin(), areas.back()[0].end());
    }
    if (!pilesUp(areas)) return std::nullopt;
    return unitedAreas(std::move(areas));
}

}  // namespace

std::vector<Contour> filledBoundary(const Shape& shape) {
    const std::vector<std::vector<GridPoint>> grid = gridContoursOf(shape.contours);
    std::vector<std::vector<GridVertex>> distinct;
    distinct.reserve(grid.size());
    for (const std::vector<GridPoint>& g : grid) distinct.push_back(distinctNeighbours(g));
    if (const auto windings = uncrossedWindings(distinct)) {
        return uncrossedBoundary(distinct, *windings, shape.fillRule);
    }
    if (auto united = unitedSameWay(shape)) return std::move(*united);
    Sweep sweep;
    addGridContours(sweep, grid, shape.fillRule);
    return resolved(sweep);
}

std::vector<Contour> filledBoundaryResolvingCrossings(const Shape& shape) {
    Sweep sweep;
    addContours(sweep, shape.contours, shape.fillRule);
    return resolved(sweep);
}

std::vector<Contour> unitedArea(const std::vector<Contour>& boundary,
                                const std::vector<Contour>& polygons) {
    std::vector<std::vector<Contour>> areas;
    areas.reserve(polygons.size() / kPolygonsPerRun + 2);
    for (size_t i = 0; i < polygons.size(); i += kPolygonsPerRun) {
        std::vector<Contour> run;
        for (size_t k = i; k < std::min(polygons.size(), i + kPolygonsPerRun); ++k) {
            Contour p = polygons[k];
            if (signedArea(p) < 0.0) std::reverse(p.begin(), p.end());
            run.push_back(std::move(p));
        }
        areas.push_back(unionOf(run));
    }
    areas.push_back(boundary);
    return unitedRuns(std::move(areas));
}

std::vector<Contour> unitedAreas(std::vector<std::vector<Contour>> areas) {
    struct Piece {
        std::vector<Contour> contours;
        Bounds bounds;
    };
    std::vector<Piece> pieces;
    pieces.reserve(areas.size());
    for (std::vector<Contour>& area : inPlaceOrder(std::move(areas))) {
        std::vector<Contour> resolved = unionOf(area);
        if (resolved.empty()) continue;
        const Bounds b = boundsOf(Shape{resolved, FillRule::NonZero});
        pieces.push_back({std::move(resolved), b});
    }
    // Neighbours whose bounds lie apart need no sweep to be united: most
    // of a scatter of small shapes.
    const auto apart = [](const Bounds& a, const Bounds& b) {
        const double gap = 2.0 / kFillGridPerPixel;
        return a.maxX + gap < b.minX || b.maxX + gap < a.minX || a.maxY + gap < b.minY ||
               b.maxY + gap < a.minY;
    };
    while (pieces.size() > 1) {
        std::vector<Piece> merged;
        merged.reserve((pieces.size() + 1) / 2);
        for (size_t i = 0; i < pieces.size(); i += 2) {
            Piece p = std::move(pieces[i]);
            if (i + 1 < pieces.size()) {
                Piece& q = pieces[i + 1];
                const bool sweep = !apart(p.bounds, q.bounds);
                for (Contour& c : q.contours) p.contours.push_back(std::move(c));
                if (sweep) p.contours = unionOf(p.contours);
                p.bounds = {
                    std::min(p.bounds.minX, q.bounds.minX), std::min(p.bounds.minY, q.bounds.minY),
                    std::max(p.bounds.maxX, q.bounds.maxX), std::max(p.bounds.maxY, q.bounds.maxY)};
            }
            merged.push_back(std::move(p));
        }
        pieces = std::move(merged);
    }
    return pieces.empty() ? std::vector<Contour>{} : std::move(pieces.front().contours);
}

}  // namespace bevelhost
