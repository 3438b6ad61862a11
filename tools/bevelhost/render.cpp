#include "bevelhost/render.h"

#include <cmath>

#include "bevelhost/error.h"
#include "bevelhost/fixed16.h"

namespace bevelhost {

Render renderShape(const Shape& shape, int width, int height, const RenderSettings& settings,
                   const FacetProgress& progress) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        throw Error("the canvas must be 1 to 16384 pixels in each direction");
    }
    Render r;
    const std::vector<Facet> facets = buildBandFacets(shape, settings.band);
    r.coverage = computeCoverage(shape, width, height);
    r.map = renderBevelMap(facets, r.coverage, settings.style, settings.light, progress);
    const uint8_t level = faceLevel(settings.light);
    r.picture = composePicture(r.map, r.coverage, settings.colours, level);
    return r;
}

Placement placeWithMargin(const Shape& shape, double margin) {
    const Bounds b = boundsOf(shape);
    if (b.empty()) throw Error("the shape has no points");
    for (double v : {b.minX, b.minY, b.maxX, b.maxY}) {
        if (!std::isfinite(v)) throw Error("non-finite coordinate in the shape");
        if (std::abs(v) > kMaxCoordinate) (void)toFixed16(v);  // reports the range error
    }
    // Whole-pixel moves keep the shape's position within its pixels.
    const double m = std::ceil(margin);
    const Point offset{m - std::floor(b.minX), m - std::floor(b.minY)};
    Placement p;
    p.shape = translated(shape, offset);
    p.width = static_cast<int>(std::ceil(b.maxX + offset.x + m));
    p.height = static_cast<int>(std::ceil(b.maxY + offset.y + m));
    return p;
}

Shape centredOn(const Shape& shape, int width, int height) {
    const Bounds b = boundsOf(shape);
    if (b.empty()) throw Error("the shape has no points");
    const Point offset{std::round((width - (b.maxX - b.minX)) / 2.0 - b.minX),
                       std::round((height - (b.maxY - b.minY)) / 2.0 - b.minY)};
    return translated(shape, offset);
}

Placement placeOnCanvas(const Shape& shape, std::optional<CanvasSize> asked,
                        std::optional<CanvasSize> fromFile) {
    if (shape.contours.empty()) throw Error("the shape has no outline to render");
    if (asked) return {centredOn(shape, asked->width, asked->height), asked->width, asked->height};
    if (fromFile) return {shape, fromFile->width, fromFile->height};
    return placeWithMargin(shape, kFitMargin);
}

}  // namespace bevelhost
