/*
 * Renders a shape to a picture and decides where a shape sits on its canvas. renderShape() runs
 * its checks before the costly steps, then builds facets and coverage, makes the bevel map from
 * both and composes the picture. The placement functions move a shape by whole pixels or leave it
 * where it is, and give the canvas size to render it at.
 */
#include "bevelhost/render.h"

#include <cmath>

#include "bevelhost/error.h"
#include "bevelhost/fixed16.h"
#include "bevelhost/numbers.h"
#include "bevelhost/work_limits.h"

namespace bevelhost {

namespace {

// Every outline point within the library's coordinate range, checked before
// any coverage or facet work.
void requireFixedRange(const Shape& shape) {
    requireInputShape(shape);
    const Bounds b = boundsOf(shape);
    // The four extremes stand for all the points, so no other point needs a test.
    for (double v : {b.minX, b.minY, b.maxX, b.maxY}) {
        if (std::abs(v) > kMaxCoordinate) (void)toFixed16(v);  // reports the range error
    }
}

}  // namespace

Render renderShape(const Shape& shape, int width, int height, const RenderSettings& settings,
                   const FacetProgress& progress) {
    requireCanvas(width, height);
    requireBandFitsCanvas(settings.band.width, width, height);
    requireFixedRange(shape);
    Render r;
    const std::vector<Facet> facets =
        buildBandFacets(shape, settings.band, maxFacets(width, height));
    r.coverage = computeCoverage(shape, width, height);
    r.map = renderBevelMap(facets, r.coverage, settings.style, settings.light, progress);
    const uint8_t level = faceLevel(settings.light);
    r.picture = composePicture(r.map, r.coverage, settings.colours, level);
    return r;
}

Placement placeWithMargin(const Shape& shape, double margin) {
    requireInputShape(shape);
    const Bounds b = boundsOf(shape);
    if (b.empty()) throw Error("the shape has no points");
    // Whole-pixel moves keep the shape's position within its pixels.
    const double m = std::ceil(margin);
    // Example: minX -3.25 and margin 2.5 give m = 3 and an offset of 3 + 4 = 7, so the left edge
    // lands at 3.75. With maxX 10.5 the width is ceil(10.5 + 7 + 3) = 21.
    const Point offset{m - std::floor(b.minX), m - std::floor(b.minY)};
    // Input coordinates are within +-2^24, so the sizes are too.
    const double width = std::ceil(b.maxX + offset.x + m);
    const double height = std::ceil(b.maxY + offset.y + m);
    // Compared as doubles, so that the conversion to int below only sees sizes within the limit.
    if (width > kMaxCanvasSide || height > kMaxCanvasSide) {
        throw Error("shape too large: with its margin it needs a " + shortNumber(width) + " x " +
                    shortNumber(height) + " canvas, beyond " + std::to_string(kMaxCanvasSide) +
                    " pixels");
    }
    Placement p;
    p.shape = translated(shape, offset);
    p.width = integerFrom<int>(width);
    p.height = integerFrom<int>(height);
    return p;
}

Shape centredOn(const Shape& shape, int width, int height) {
    requireInputShape(shape);
    const Bounds b = boundsOf(shape);
    if (b.empty()) throw Error("the shape has no points");
    // Rounding to whole pixels can leave the shape half a pixel off centre: on a width of 100, a
    // shape from 10 to 31 moves by round(39.5 - 10) = 30 and spans 40 to 61. A shape larger than
    // the canvas overhangs both sides.
    const Point offset{std::round((width - (b.maxX - b.minX)) / 2.0 - b.minX),
                       std::round((height - (b.maxY - b.minY)) / 2.0 - b.minY)};
    return translated(shape, offset);
}

Placement placeOnCanvas(const Shape& shape, std::optional<CanvasSize> asked,
                        std::optional<CanvasSize> fromFile) {
    // Tested here because the branch for the file's canvas returns the shape without looking at
    // its points.
    if (shape.contours.empty()) throw Error("the shape has no outline to render");
    // An asked size wins over the file's, and the shape is then centred instead of keeping its own
    // position.
    if (asked) return {centredOn(shape, asked->width, asked->height), asked->width, asked->height};
    if (fromFile) return {shape, fromFile->width, fromFile->height};
    return placeWithMargin(shape, kFitMargin);
}

}  // namespace bevelhost
