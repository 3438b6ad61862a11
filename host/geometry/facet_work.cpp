/*
 * Estimates drawing cost facet by facet, as rows crossed plus pixels covered, then compares the
 * sum with the canvas's limit.
 */
#include "geometry/facet_work.h"

#include <algorithm>
#include <cmath>

#include "bevelhost/error.h"
#include "bevelhost/fixed_facet.h"
#include "bevelhost/numbers.h"
#include "bevelhost/work_limits.h"

namespace bevelhost {

void requireFacetWork(const std::vector<Facet>& facets, int width, int height) {
    double work = 0.0;
    for (const Facet& f : facets) {
        requireFixedFacetRange(f);  // a band reaching too far fails here, before any drawing
        double area = 0.0;
        double top = f.points[0].y, bottom = top;
        for (size_t i = 0; i < f.points.size(); ++i) {
            // Shoelace sum, twice the signed area; a triangle repeats its corner as fourth point,
            // which adds zero.
            area += cross(f.points[i], f.points[(i + 1) % f.points.size()]);
            top = std::min(top, f.points[i].y);
            bottom = std::max(bottom, f.points[i].y);
        }
        const double rows = rowsBetween(top, bottom, height);
        // Facets may wind either way, hence abs. Area beyond the canvas width is capped: 5000
        // pixels over 10 rows at width 100 cost 10 + min(5000, 1000) = 1010.
        work += rows + std::min(std::abs(area) / 2.0, rows * width);
    }
    const double limit = maxFacetWork(width, height);
    if (work > limit) {
        throw BandError("the band's facets would take " + shortNumber(work) +
                        " pixel steps, more than the limit of " + shortNumber(limit) +
                        " for its canvas");
    }
}

}  // namespace bevelhost
