#include "geometry/uncrossed_contours.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <set>

#include "geometry/fill_grid.h"

namespace bevelhost {

namespace {

// The sweep runs over points in order of x, then y: as if the plane were
// sheared a little, so that no edge is vertical.  The shear keeps every
// orientation test's sign, so the tests below read the grid points as they
// are, exactly, in 64 bits.
bool sweepsBefore(GridVertex a, GridVertex b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

int orientation(GridVertex o, GridVertex a, GridVertex b) {
    const std::int64_t ax = std::int64_t{a.x} - o.x, ay = std::int64_t{a.y} - o.y;
    const std::int64_t bx = std::int64_t{b.x} - o.x, by = std::int64_t{b.y} - o.y;
    const std::int64_t c = ax * by - ay * bx;
    return (c > 0) - (c < 0);
}

// An edge from its earlier end p to its later q; `forward` when the contour
// runs from p to q, so that its left side, the one above in the sweep, winds
// one more than the side below.
struct Edge {
    GridVertex p, q;
    bool forward = true;
};

bool within(GridVertex a, GridVertex b, GridVertex c) {  // c on the line a-b: between them?
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
}

// Whether two edges share any point; edges with a common end are neighbours
// on one contour (every vertex is distinct) and meet only there.
bool meet(const Edge& a, const Edge& b) {
    if (a.p == b.p || a.p == b.q || a.q == b.p || a.q == b.q) return false;
    const int d1 = orientation(a.p, a.q, b.p), d2 = orientation(a.p, a.q, b.q);
    const int d3 = orientation(b.p, b.q, a.p), d4 = orientation(b.p, b.q, a.q);
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && within(a.p, a.q, b.p)) || (d2 == 0 && within(a.p, a.q, b.q)) ||
           (d3 == 0 && within(b.p, b.q, a.p)) || (d4 == 0 && within(b.p, b.q, a.q));
}

// Edges in the sweep from bottom to top.  Only an edge just inserted is
// compared, at its first point, with edges already there; where that point
// lies on another edge the two meet, which the neighbour test then finds.
struct Below {
    const std::vector<Edge>* edges;
    bool operator()(size_t ia, size_t ib) const {
        if (ia == ib) return false;
        const Edge& a = (*edges)[ia];
        const Edge& b = (*edges)[ib];
        const bool aFirst = sweepsBefore(a.p, b.p) || (a.p == b.p && ia < ib);
        const Edge& earlier = aFirst ? a : b;
        const Edge& later = aFirst ? b : a;
        int side = orientation(earlier.p, earlier.q, later.p);
        if (side == 0 && later.p == earlier.p) side = orientation(earlier.p, earlier.q, later.q);
        if (side == 0) return ia < ib;
        return aFirst ? side > 0 : side < 0;
    }
};

bool foldsBack(GridVertex prev, GridVertex v, GridVertex next) {
    if (orientation(prev, v, next) != 0) return false;
    const std::int64_t dot = (std::int64_t{v.x} - prev.x) * (std::int64_t{next.x} - v.x) +
                             (std::int64_t{v.y} - prev.y) * (std::int64_t{next.y} - v.y);
    return dot <= 0;
}

// Whether two closed segments share any point.
bool touch(GridVertex a, GridVertex b, GridVertex c, GridVertex d) {
    const int d1 = orientation(a, b, c), d2 = orientation(a, b, d);
    const int d3 = orientation(c, d, a), d4 = orientation(c, d, b);
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && within(a, b, c)) || (d2 == 0 && within(a, b, d)) ||
           (d3 == 0 && within(c, d, a)) || (d4 == 0 && within(c, d, b));
}

// The polygon library joins a vertex to every edge that passes through the
// grid cell above and right of it, as it joins crossings rounded to the
// grid; an edge not the vertex's own that reaches the cell would be split
// there, so that the library's contours are no longer the input's.  An edge
// meets the closed cell where it meets one of the cell's diagonals.
bool reachesCell(GridVertex a, GridVertex b, GridVertex v) {
    return touch(a, b, v, {v.x + 1, v.y + 1}) || touch(a, b, {v.x, v.y + 1}, {v.x + 1, v.y});
}

constexpr std::int64_t kBucketShift = 8;  // buckets of 256 x 256 grid cells
constexpr std::int64_t kBucket = std::int64_t{1} << kBucketShift;

std::int64_t bucketOf(std::int64_t v) { return v >> kBucketShift; }  // floor, v may be negative

// Vertices by strips of kBucket grid cells, along one axis (x, then y, or
// the other way round): those of one strip within a range found by one
// search.
struct StripIndex {
    struct Entry {
        std::int64_t strip, along;
        GridVertex at;
        bool operator<(const Entry& o) const {
            return strip < o.strip || (strip == o.strip && along < o.along);
        }
    };
    std::vector<Entry> entries;
    bool byColumn;

    StripIndex(const std::vector<std::vector<GridVertex>>& contours, bool columns)
        : byColumn(columns) {
        for (const std::vector<GridVertex>& k : contours) {
            if (k.size() < 3) continue;
            for (const GridVertex v : k) {
                entries.push_back(columns ? Entry{bucketOf(v.x), v.y, v}
                                          : Entry{bucketOf(v.y), v.x, v});
            }
        }
        std::sort(entries.begin(), entries.end());
    }

    // Whether edge a-b reaches the cell of a vertex of the strip, other than
    // its own ends, among those from `low` to `high` along it.
    bool reached(std::int64_t strip, std::int64_t low, std::int64_t high, GridVertex a,
                 GridVertex b) const {
        auto it = std::lower_bound(entries.begin(), entries.end(), Entry{strip, low, {}});
        for (; it != entries.end() && it->strip == strip && it->along <= high; ++it) {
            if (it->at == a || it->at == b) continue;
            if (reachesCell(a, b, it->at)) return true;
        }
        return false;
    }
};

// Whether an edge reaches the cell of a vertex not its own: each edge tested
// against the vertices near it, a strip at a time across its longer side.
// True (as good as a contact) when the edges cross more strips than a
// budget linear in their number.
bool edgesReachOtherCells(const std::vector<std::vector<GridVertex>>& contours) {
    const StripIndex columns(contours, true), rows(contours, false);
    std::uint64_t budget = 64 * std::uint64_t{columns.entries.size()} + (std::uint64_t{1} << 22);
    for (const std::vector<GridVertex>& k : contours) {
        if (k.size() < 3) continue;
        for (size_t i = 0; i < k.size(); ++i) {
            const GridVertex a = k[i], b = k[(i + 1) % k.size()];
            // Steep edges by columns, flat ones by rows: u across the
            // strips, w along them.
            const bool steep =
                std::abs(std::int64_t{b.y} - a.y) > std::abs(std::int64_t{b.x} - a.x);
            const StripIndex& index = steep ? columns : rows;
            const double ua = steep ? a.x : a.y, ub = steep ? b.x : b.y;
            const double wa = steep ? a.y : a.x, wb = steep ? b.y : b.x;
            // A cell reached at u belongs to a vertex up to one step below
            // it; two more steps of margin for the rounding below.
            const std::int64_t u0 = static_cast<std::int64_t>(std::min(ua, ub)) - 1;
            const std::int64_t u1 = static_cast<std::int64_t>(std::max(ua, ub));
            for (std::int64_t strip = bucketOf(u0); strip <= bucketOf(u1); ++strip) {
                if (budget-- == 0) return true;
                const double lo = std::max<double>(u0, strip * kBucket);
                const double hi = std::min<double>(u1, (strip + 1) * kBucket - 1) + 1.0;
                double wlo = std::min(wa, wb), whi = std::max(wa, wb);
                if (ua != ub) {
                    const auto wAt = [&](double u) {
                        const double t = std::clamp((u - ua) / (ub - ua), 0.0, 1.0);
                        return wa + t * (wb - wa);
                    };
                    wlo = std::min(wAt(lo), wAt(hi));
                    whi = std::max(wAt(lo), wAt(hi));
                }
                if (index.reached(strip, static_cast<std::int64_t>(std::floor(wlo)) - 3,
                                  static_cast<std::int64_t>(std::ceil(whi)) + 2, a, b)) {
                    return true;
                }
            }
        }
    }
    return false;
}

struct VertexRef {
    GridVertex at;
    size_t contour, index;
};

class Sweep {
  public:
    explicit Sweep(const std::vector<std::vector<GridVertex>>& contours)
        : contours_(contours), status_(Below{&edges_}) {}

    std::optional<std::vector<ContourWindings>> run() {
        std::vector<VertexRef> vertices;
        if (!collect(vertices)) return std::nullopt;
        std::sort(vertices.begin(), vertices.end(),
                  [](const VertexRef& a, const VertexRef& b) { return sweepsBefore(a.at, b.at); });
        for (size_t i = 1; i < vertices.size(); ++i) {
            if (vertices[i].at == vertices[i - 1].at) return std::nullopt;
        }
        windings_.assign(contours_.size(), ContourWindings{});
        positive_.assign(contours_.size(), true);
        started_.assign(contours_.size(), false);
        for (const VertexRef& v : vertices) {
            if (!visit(v)) return std::nullopt;
        }
        if (edges_.size() <= kMaxEdgesJoinedAsTheLibraryDoes && edgesReachOtherCells(contours_)) {
            return std::nullopt;
        }
        return windings_;
    }

  private:
    using Status = std::set<size_t, Below>;

    // Edges and vertices of every contour; false where a contour folds back.
    bool collect(std::vector<VertexRef>& vertices) {
        first_.assign(contours_.size() + 1, 0);
        for (size_t c = 0; c < contours_.size(); ++c) {
            const std::vector<GridVertex>& k = contours_[c];
            const size_t m = k.size();
            first_[c + 1] = first_[c] + (m >= 2 ? m : 0);
            if (m < 2) continue;
            if (m == 2) return false;  // there and back
            for (size_t i = 0; i < m; ++i) {
                const GridVertex a = k[i], b = k[(i + 1) % m];
                if (outOfRange(a) || foldsBack(k[(i + m - 1) % m], a, b)) return false;
                const bool forward = sweepsBefore(a, b);
                edges_.push_back(forward ? Edge{a, b, true} : Edge{b, a, false});
                vertices.push_back({a, c, i});
            }
        }
        where_.assign(edges_.size(), status_.end());
        windAbove_.assign(edges_.size(), 0);
        depthAbove_.assign(edges_.size(), 0);
        contourOf_.assign(edges_.size(), 0);
        for (size_t c = 0; c < contours_.size(); ++c) {
            std::fill(contourOf_.begin() + static_cast<std::ptrdiff_t>(first_[c]),
                      contourOf_.begin() + static_cast<std::ptrdiff_t>(first_[c + 1]), c);
        }
        return true;
    }

    static bool outOfRange(GridVertex v) {
        return v.x > kMaxSweepCoordinate || v.x < -kMaxSweepCoordinate ||
               v.y > kMaxSweepCoordinate || v.y < -kMaxSweepCoordinate;
    }

    // The two edges at a vertex: those ending there leave the sweep, then
    // those starting there join it.
    bool visit(const VertexRef& v) {
        const size_t m = contours_[v.contour].size();
        if (m < 2) return true;
        const size_t base = first_[v.contour];
        const size_t in = base + (v.index + m - 1) % m, out = base + v.index;
        for (size_t e : {in, out}) {
            if (edges_[e].q == v.at && !leave(e)) return false;
        }
        const bool startsIn = edges_[in].p == v.at, startsOut = edges_[out].p == v.at;
        if (startsIn && startsOut) return startBoth(v.contour, in, out);
        if (startsIn) return join(in);
        if (startsOut) return join(out);
        return true;
    }

    bool leave(size_t e) {
        const Status::iterator at = where_[e];
        if (at != status_.begin() && std::next(at) != status_.end()) {
            if (meet(edges_[*std::prev(at)], edges_[*std::next(at)])) return false;
        }
        status_.erase(at);
        return true;
    }

    bool join(size_t e) {
        const Status::iterator at = status_.insert(e).first;
        where_[e] = at;
        if (at != status_.begin() && meet(edges_[*std::prev(at)], edges_[e])) return false;
        if (std::next(at) != status_.end() && meet(edges_[*std::next(at)], edges_[e])) return false;
        windAbove_[e] = windBelow(at) + (edges_[e].forward ? 1 : -1);
        depthAbove_[e] = depthBelow(at) + (entersAbove(e) ? 1 : -1);
        return true;
    }

    int windBelow(Status::iterator at) const {
        return at == status_.begin() ? 0 : windAbove_[*std::prev(at)];
    }

    int depthBelow(Status::iterator at) const {
        return at == status_.begin() ? 0 : depthAbove_[*std::prev(at)];
    }

    // Whether the contour's inside lies above the edge: its left side when
    // the contour runs positive, set at the contour's first vertex, before
    // any other of its edges joins.
    bool entersAbove(size_t e) const { return edges_[e].forward == positive_[contourOf_[e]]; }

    // A vertex where both edges start: the contour's first in the sweep,
    // where the area between them is its inside, or a later notch.  The
    // lower edge's sides follow from the edge below it, the upper's from the
    // lower.
    bool startBoth(size_t contour, size_t a, size_t b) {
        const bool first = !started_[contour];
        if (first) {
            // At its first vertex a contour runs positive where it turns left.
            const Edge& ea = edges_[a];
            const Edge& eb = edges_[b];
            const GridVertex before = ea.forward ? eb.q : ea.q, after = ea.forward ? ea.q : eb.q;
            positive_[contour] = orientation(before, ea.p, after) > 0;
            started_[contour] = true;
        }
        if (!join(a) || !join(b)) return false;
        const bool aLower = std::next(where_[a]) == where_[b];
        if (!aLower && std::next(where_[b]) != where_[a]) return false;  // something between
        const size_t lower = aLower ? a : b, upper = aLower ? b : a;
        const Status::iterator at = where_[lower];
        windAbove_[lower] = windBelow(at) + (edges_[lower].forward ? 1 : -1);
        windAbove_[upper] = windAbove_[lower] + (edges_[upper].forward ? 1 : -1);
        depthAbove_[lower] = depthBelow(at) + (entersAbove(lower) ? 1 : -1);
        depthAbove_[upper] = depthAbove_[lower] + (entersAbove(upper) ? 1 : -1);
        if (first) windings_[contour] = {windBelow(at), windAbove_[lower], depthBelow(at)};
        return true;
    }

    const std::vector<std::vector<GridVertex>>& contours_;
    std::vector<Edge> edges_;
    std::vector<size_t> first_;  // a contour's first edge
    Status status_;
    std::vector<Status::iterator> where_;
    std::vector<int> windAbove_, depthAbove_;
    std::vector<size_t> contourOf_;
    std::vector<bool> positive_;  // known from a contour's first vertex on
    std::vector<bool> started_;
    std::vector<ContourWindings> windings_;
};

}  // namespace

std::optional<std::vector<ContourWindings>> uncrossedWindings(
    const std::vector<std::vector<GridVertex>>& contours) {
    return Sweep(contours).run();
}

std::optional<std::vector<std::vector<GridVertex>>> onFillGrid(
    const std::vector<Contour>& contours) {
    constexpr double kLimit = kMaxSweepCoordinate;
    std::vector<std::vector<GridVertex>> grid;
    grid.reserve(contours.size());
    for (const Contour& c : contours) {
        std::vector<GridVertex> g;
        g.reserve(c.size());
        for (const Point p : c) {
            const double x = std::nearbyint(p.x * kFillGridPerPixel);
            const double y = std::nearbyint(p.y * kFillGridPerPixel);
            if (!(std::abs(x) <= kLimit && std::abs(y) <= kLimit)) return std::nullopt;
            const GridVertex v{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
            if (g.empty() || !(g.back() == v)) g.push_back(v);
        }
        while (g.size() > 1 && g.back() == g.front()) g.pop_back();
        grid.push_back(std::move(g));
    }
    return grid;
}

}  // namespace bevelhost
