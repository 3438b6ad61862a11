#include "bevelhost/fill_rules.h"

#include <algorithm>
#include <boost/polygon/polygon.hpp>
#include <cmath>
#include <cstdio>
#include <string>

#include "bevelhost/error.h"
#include "bevelhost/fixed16.h"
#include "bevelhost/numbers.h"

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
// oriented with the filled side as the polygon set expects it.  The edges go
// in as unclean, so that the set sweeps them once more (a plain union) before
// it forms polygons: where intersections were rounded to the grid among long,
// nearly parallel edges, the polygon formation can meet a vertex it cannot
// close and then drops that outline and leaks its pieces; the set's own
// union first gives it edges it closes (a regression input of the facets
// fuzz target shows both).
struct BoundaryOutput {
    template <typename Result, typename Key>
    void operator()(Result& result, const HalfEdge& edge, const Key& left, const Key& right) {
        if (left.empty() == right.empty()) return;
        std::pair<HalfEdge, int> element{edge, 1};
        if (edge.second < edge.first) element.second = -element.second;
        if (gtl::scanline_base<int>::is_vertical(edge)) element.second = -element.second;
        if (left.empty()) element.second = -element.second;
        result.insert(element);
    }
};

using Sweep = gtl::property_merge<int, FillProperty, std::vector<FillProperty>, BoundaryOutput>;

int toGrid(double v, size_t contour) {
    if (!std::isfinite(v))
        throw Error("non-finite coordinate in contour " + std::to_string(contour));
    if (std::abs(v) > kMaxCoordinate) (void)toFixed16(v);  // reports the range error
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

Contour fromGrid(const gtl::polygon_data<int>& ring) {
    Contour c;
    for (const GridPoint& p : ring) {
        const Point q{p.x() / kFillGridPerPixel, p.y() / kFillGridPerPixel};
        if (c.empty() || q.x != c.back().x || q.y != c.back().y) c.push_back(q);
    }
    while (c.size() > 1 && c.front().x == c.back().x && c.front().y == c.back().y) c.pop_back();
    return c;
}

void appendOriented(const gtl::polygon_data<int>& ring, bool hole, std::vector<Contour>& out) {
    Contour c = fromGrid(ring);
    if (c.size() < 3) return;
    if ((signedArea(c) < 0.0) != hole) std::reverse(c.begin(), c.end());
    out.push_back(std::move(c));
}

std::vector<GridPoint> gridPointsOf(const Contour& c, size_t contour) {
    std::vector<GridPoint> grid;
    grid.reserve(c.size());
    for (Point p : c) grid.emplace_back(toGrid(p.x, contour), toGrid(p.y, contour));
    return grid;
}

std::vector<Contour> contoursOf(const gtl::polygon_set_data<int>& filled) {
    std::vector<gtl::polygon_with_holes_data<int>> polygons;
    filled.get(polygons);
    std::vector<Contour> out;
    for (const auto& polygon : polygons) {
        appendOriented(gtl::polygon_data<int>(polygon.begin(), polygon.end()), false, out);
        for (auto hole = polygon.begin_holes(); hole != polygon.end_holes(); ++hole) {
            appendOriented(*hole, true, out);
        }
    }
    return out;
}

// Polygons united a run at a time, then the runs' areas two at a time.  The
// sweep tests every pair of edges whose x ranges overlap, so one sweep over
// thousands of polygons piled up in one place costs their square; a run's
// union keeps only its outline, so the long edges shared by neighbouring
// polygons drop out early.
constexpr size_t kPolygonsPerRun = 4;

gtl::polygon_set_data<int> unitedRuns(std::vector<gtl::polygon_set_data<int>> areas) {
    while (areas.size() > 1) {
        std::vector<gtl::polygon_set_data<int>> merged((areas.size() + 1) / 2);
        for (size_t i = 0; i < areas.size(); i += 2) {
            merged[i / 2] = std::move(areas[i]);
            if (i + 1 < areas.size()) merged[i / 2].insert(areas[i + 1]);
            merged[i / 2].clean();
        }
        areas = std::move(merged);
    }
    return areas.empty() ? gtl::polygon_set_data<int>{} : std::move(areas.front());
}

}  // namespace

std::vector<Contour> filledBoundary(const Shape& shape) {
    Sweep sweep;
    for (size_t k = 0; k < shape.contours.size(); ++k) {
        const std::vector<GridPoint> grid = gridPointsOf(shape.contours[k], k + 1);
        for (size_t i = 0; i < grid.size(); ++i) {
            const GridPoint a = grid[i];
            const GridPoint b = grid[(i + 1) % grid.size()];
            if (a != b) addEdge(sweep, a, b, shape.fillRule);
        }
    }
    gtl::polygon_set_data<int> filled;
    sweep.merge(filled);
    return contoursOf(filled);
}

std::vector<Contour> unitedArea(const std::vector<Contour>& boundary,
                                const std::vector<Contour>& polygons) {
    std::vector<gtl::polygon_set_data<int>> areas;
    areas.reserve(polygons.size() / kPolygonsPerRun + 2);
    for (size_t i = 0; i < polygons.size(); i += kPolygonsPerRun) {
        gtl::polygon_set_data<int>& run = areas.emplace_back();
        for (size_t k = i; k < std::min(polygons.size(), i + kPolygonsPerRun); ++k) {
            const std::vector<GridPoint> grid = gridPointsOf(polygons[k], k + 1);
            run.insert(gtl::polygon_data<int>(grid.begin(), grid.end()));
        }
        run.clean();
    }
    // The boundary's holes run backward; the set counts any other contour as
    // filled whichever way it runs.
    gtl::polygon_set_data<int>& shape = areas.emplace_back();
    for (const Contour& c : boundary) {
        const std::vector<GridPoint> grid = gridPointsOf(c, 0);
        shape.insert(gtl::polygon_data<int>(grid.begin(), grid.end()), signedArea(c) < 0.0);
    }
    shape.clean();
    return contoursOf(unitedRuns(std::move(areas)));
}

}  // namespace bevelhost
