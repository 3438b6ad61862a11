#include "geometry/union_work.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace bevelhost {

namespace {

// Cell numbers of a coordinate, kept well inside 32 bits for the key.
std::int64_t cellOf(double v) {
    const double c = std::floor(v / kUnionCellPixels);
    return static_cast<std::int64_t>(std::clamp(c, -1.0e9, 1.0e9));
}

constexpr std::uint64_t kMaxCountedCells = 1024;

std::uint64_t keyOf(std::int64_t cx, std::int64_t cy) {
    return static_cast<std::uint64_t>(cx + (std::int64_t{1} << 31)) << 32 |
           static_cast<std::uint32_t>(cy + (std::int64_t{1} << 31));
}

}  // namespace

std::uint64_t unionWork(const std::vector<Contour>& polygons, std::uint64_t cap) {
    std::unordered_map<std::uint64_t, std::uint64_t> polygonsIn;
    std::uint64_t work = 0;
    for (const Contour& p : polygons) {
        if (p.empty()) continue;
        const Bounds b = boundsOf(Shape{{p}, FillRule::NonZero});
        if (!(std::isfinite(b.minX) && std::isfinite(b.maxX) && std::isfinite(b.minY) &&
              std::isfinite(b.maxY))) {
            continue;
        }
        const std::int64_t x0 = cellOf(b.minX), x1 = cellOf(b.maxX);
        const std::int64_t y0 = cellOf(b.minY), y1 = cellOf(b.maxY);
        // A polygon over many cells has few edges for its size: counted by
        // its cells alone.
        const std::uint64_t cells = static_cast<std::uint64_t>((x1 - x0 + 1) * (y1 - y0 + 1));
        if (cells > kMaxCountedCells) {
            work += cells;
            if (work > cap) return work;
            continue;
        }
        for (std::int64_t cx = x0; cx <= x1; ++cx) {
            for (std::int64_t cy = y0; cy <= y1; ++cy) {
                // n polygons in a cell make n^2: the next adds 2n + 1.
                const std::uint64_t n = polygonsIn[keyOf(cx, cy)]++;
                work += 2 * n + 1;
                if (work > cap) return work;
            }
        }
    }
    return work;
}

bool unitesCheaply(const std::vector<Contour>& polygons) {
    return unionWork(polygons, kMaxUnionWork) <= kMaxUnionWork;
}

}  // namespace bevelhost
