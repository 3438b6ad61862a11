#include "geometry/union_orientation.h"

#include <algorithm>

#include "geometry/uncrossed_contours.h"

namespace bevelhost {

namespace {

void runPositive(Contour& c, bool positive) {
    if ((signedArea(c) > 0.0) != positive) std::reverse(c.begin(), c.end());
}

// How many of the part's other contours hold the contour's first point.
int nestingDepth(const Shape& part, size_t index) {
    const Point p = part.contours[index][0];
    int depth = 0;
    for (size_t j = 0; j < part.contours.size(); ++j) {
        if (j == index) continue;
        const Shape one{{part.contours[j]}, FillRule::EvenOdd};
        depth += isFilled(one, p) ? 1 : 0;
    }
    return depth;
}

// Every contour's nesting depth: by one sweep where no two contours meet,
// else by testing each contour's first point against every other contour.
std::vector<int> nestingDepths(const Shape& part) {
    std::vector<int> depth(part.contours.size());
    if (const auto grid = onFillGrid(part.contours)) {
        if (const auto windings = uncrossedWindings(*grid)) {
            for (size_t i = 0; i < depth.size(); ++i) depth[i] = (*windings)[i].depth;
            return depth;
        }
    }
    for (size_t i = 0; i < part.contours.size(); ++i) depth[i] = nestingDepth(part, i);
    return depth;
}

}  // namespace

void orientForUnion(Shape& part) {
    if (part.fillRule == FillRule::NonZero) {
        double area = 0.0;
        for (const Contour& c : part.contours) area += signedArea(c);
        if (area < 0.0) {
            for (Contour& c : part.contours) std::reverse(c.begin(), c.end());
        }
    } else if (part.contours.size() <= kMaxNestedContours) {
        const std::vector<int> depth = nestingDepths(part);
        for (size_t i = 0; i < part.contours.size(); ++i) {
            runPositive(part.contours[i], depth[i] % 2 == 0);
        }
    }
    part.fillRule = FillRule::NonZero;
}

}  // namespace bevelhost
