/*
 * Collects parts, then empties itself on take(), which returns either one flat list of contours or
 * a union.
 */
#include "geometry/painted_parts.h"

#include <utility>

#include "geometry/contour_crossings.h"
#include "geometry/fill_rules.h"

namespace bevelhost {

void PaintedParts::add(std::vector<Contour> part) {
    if (!part.empty()) parts_.push_back(std::move(part));
}

std::vector<Contour> PaintedParts::take() {
    std::vector<std::vector<Contour>> parts = std::move(parts_);
    parts_.clear();
    std::vector<Contour> all;
    // Copied, not moved, because unitedAreas may still need the parts intact below.
    for (const std::vector<Contour>& part : parts) all.insert(all.end(), part.begin(), part.end());
    if (!pilesUp(parts) || !contoursMayCross(all)) return all;
    return unitedAreas(std::move(parts));
}

}  // namespace bevelhost
