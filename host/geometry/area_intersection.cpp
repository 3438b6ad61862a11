#include "geometry/area_intersection.h"

#include <algorithm>

#include "geometry/fill_rules.h"

namespace bevelhost {

// Resolved, each area winds 1 inside and 0 outside; together they wind 2
// where both cover, 1 where one does, and the even-odd rule over them
// gives the part covered once.  Taking that part away leaves winding 2
// where both cover and 0 elsewhere, which the nonzero rule fills.
std::vector<Contour> intersectionOf(const std::vector<Contour>& a, const std::vector<Contour>& b) {
    if (a.empty() || b.empty()) return {};
    Shape both{filledBoundary({a, FillRule::NonZero}), FillRule::EvenOdd};
    if (both.contours.empty()) return {};
    const std::vector<Contour> second = filledBoundary({b, FillRule::NonZero});
    if (second.empty()) return {};
    both.contours.insert(both.contours.end(), second.begin(), second.end());
    std::vector<Contour> onlyOne = filledBoundary(both);
    Shape common{std::move(both.contours), FillRule::NonZero};
    for (Contour& c : onlyOne) {
        std::reverse(c.begin(), c.end());
        common.contours.push_back(std::move(c));
    }
    return filledBoundary(common);
}

}  // namespace bevelhost
