#include "bevelhost/fill_rules.h"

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

}  // namespace

std::vector<Contour> filledBoundary(const Shape& shape) {
    Sweep sweep;
    for (size_t k = 0; k < shape.contours.size(); ++k) {
        const Contour& c = shape.contours[k];
        std::vector<GridPoint> grid;
        grid.reserve(c.size());
        for (Point p : c) grid.emplace_back(toGrid(p.x, k + 1), toGrid(p.y, k + 1));
        for (size_t i = 0; i < grid.size(); ++i) {
            const GridPoint a = grid[i];
            const GridPoint b = grid[(i + 1) % grid.size()];
            if (a != b) addEdge(sweep, a, b, shape.fillRule);
        }
    }
    gtl::polygon_set_data<int> filled;
    sweep.merge(filled);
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

}  // namespace bevelhost
