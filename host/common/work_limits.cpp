/*
 * Bounds the work a shape may ask for before it is drawn. The limits on row crossings, facets and
 * facet work grow with the canvas area but have fixed floors, so small canvases still take
 * detailed shapes. The require functions compare a request with its limit and throw an error whose
 * text names the offending value. Coordinates and point counts have limits of their own, whatever
 * the canvas.
 */
#include "bevelhost/work_limits.h"

#include <algorithm>
#include <cmath>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"

namespace bevelhost {

namespace {

// At 100 x 100 pixels the product is 40000, so the floor of 65536 applies; at 1024 x 1024 it is
// 4194304, exactly the ceiling.
constexpr size_t kFacetsPerPixel = 4;
constexpr size_t kMinFacetLimit = size_t{1} << 16;
constexpr size_t kMaxFacetLimit = size_t{1} << 22;

constexpr double kPixelsPerCrossing = 16.0;
// Every edge costs at least the row it lies in: a shape within the point
// limit passes on any canvas unless its edges are long as well as many.
constexpr double kMinCrossings = 4.0 * kMaxShapePoints;
constexpr double kFacetWorkPerPixel = 16.0;
// The floor equals 16 units per pixel at 1024 x 1024, so only larger canvases raise the limit.
constexpr double kMinFacetWork = 1 << 24;

// A NaN compares false and so counts as out of range, as infinities do.
bool withinInputRange(double v) { return std::abs(v) <= kMaxInputCoordinate; }

double pixels(int width, int height) {
    return static_cast<double>(width) * static_cast<double>(height);
}

}  // namespace

double maxCoverageCrossings(int width, int height) {
    return std::max(kMinCrossings, pixels(width, height) / kPixelsPerCrossing);
}

double maxFacetWork(int width, int height) {
    return std::max(kMinFacetWork, kFacetWorkPerPixel * pixels(width, height));
}

void requireCoverageWork(const Shape& shape, int width, int height) {
    double crossings = 0.0;
    for (const Contour& c : shape.contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            const Point a = c[i];
            // The modulo joins the last point back to the first, so the closing edge is counted
            // too.
            const Point b = c[(i + 1) % c.size()];
            crossings += rowsBetween(std::min(a.y, b.y), std::max(a.y, b.y), height);
        }
    }
    const double limit = maxCoverageCrossings(width, height);
    if (crossings > limit) {
        throw Error("the outline crosses the canvas rows " + shortNumber(crossings) +
                    " times, more than the limit of " + shortNumber(limit) + " for its canvas");
    }
}

double rowsBetween(double top, double bottom, int height) {
    const double h = height;
    // Counts the rows an edge touches, even in part: from 1.2 to 3.5 it is 4 - 1 = 3. Clamping
    // both ends makes an edge wholly above or below the canvas cost 0. The caller passes the
    // smaller value as top.
    return std::clamp(std::ceil(bottom), 0.0, h) - std::clamp(std::floor(top), 0.0, h);
}

size_t maxFacets(int width, int height) {
    // Negative sides become 0 before the cast, which would otherwise turn them into huge unsigned
    // numbers.
    const size_t pixels =
        static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    return std::clamp(kFacetsPerPixel * pixels, kMinFacetLimit, kMaxFacetLimit);
}

void requireCanvas(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxCanvasSide || height > kMaxCanvasSide) {
        throw Error("the canvas must be 1 to " + std::to_string(kMaxCanvasSide) +
                    " pixels in each direction, not " + std::to_string(width) + " x " +
                    std::to_string(height));
    }
}

void requireBandFitsCanvas(double bandWidth, int width, int height) {
    const int longer = std::max(width, height);
    // Written as a negation so that a NaN width is refused as well.
    if (!(bandWidth <= longer)) {
        throw BandError("band width " + shortNumber(bandWidth) + " is wider than the " +
                        std::to_string(width) + " x " + std::to_string(height) +
                        " canvas (at most " + std::to_string(longer) + ")");
    }
}

bool withinInputRange(Point p) { return withinInputRange(p.x) && withinInputRange(p.y); }

std::string inputRangeProblem(Point p) {
    // Expects a point that failed the range test: if x is within range, y must be the culprit.
    // When both are out, x is reported.
    const double v = withinInputRange(p.x) ? p.y : p.x;
    if (!std::isfinite(v)) return "non-finite coordinate";
    return "coordinate " + shortNumber(v) + " lies beyond +-" + shortNumber(kMaxInputCoordinate) +
           " pixels";
}

void requireInputShape(const Shape& shape) {
    size_t points = 0;
    for (size_t c = 0; c < shape.contours.size(); ++c) {
        points += shape.contours[c].size();
        // Tested before the contour's points are walked, so an oversized shape is refused without
        // scanning the contour that exceeds the limit.
        if (points > kMaxShapePoints) throw Error(tooManyPointsText());
        for (Point p : shape.contours[c]) {
            if (!withinInputRange(p)) {
                throw Error(inputRangeProblem(p) + " in contour " + std::to_string(c + 1));
            }
        }
    }
}

std::string tooManyPointsText() {
    return "the shape has more than " + std::to_string(kMaxShapePoints) +
           " points after flattening its curves (a larger tolerance makes fewer)";
}

}  // namespace bevelhost
