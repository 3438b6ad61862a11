/*
 * Turns an outline into a picture or a bevel map, and chooses the canvas it stands on. Placement
 * comes first: it moves the shape and settles the width and height. prepareShape then checks the
 * input and works out the facets and painted regions once, and both kinds of drawing read that
 * result without changing it. Pictures and row-wise maps are drawn in batches of strips from the
 * top down, each batch handed on before the next begins, so that memory stays bounded on large
 * canvases.
 */
#include "bevelhost/render.h"

#include <algorithm>
#include <cmath>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/parallel.h"
#include "bevelhost/work_limits.h"
#include "draw/sampled_map.h"
#include "geometry/facet_work.h"
#include "geometry/fixed_point.h"
#include "picture/picture_stream.h"

namespace bevelhost {

namespace {

// Every outline point within the library's coordinate range, checked before
// any coverage or facet work.
void requireShapeInFixedRange(const Shape& shape) {
    requireInputShape(shape);
    const Bounds b = boundsOf(shape);
    for (double v : {b.minX, b.minY, b.maxX, b.maxY}) {
        // The four extremes stand for all the points, so one pass over the bounds is enough.
        if (std::abs(v) > kMaxCoordinate) requireFixedRange(v);
    }
}

void requireWithin(double v, double low, double high, const char* what) {
    // Written as a negated "within" so that NaN, which fails both comparisons, is refused too.
    if (!(v >= low && v <= high)) {
        throw Error(std::string(what) + " must be " + shortNumber(low) + " to " +
                    shortNumber(high) + ", not " + shortNumber(v));
    }
}

void requirePictureControls(const RenderSettings& s) {
    requireWithin(s.depthPercent, 0.0, kMaxDepthPercent, "the depth");
    requireWithin(s.softenPixels, 0.0, kMaxSoftenPixels, "the softening");
    requireWithin(s.colours.highlightOpacity, 0.0, 1.0, "the highlight opacity");
    requireWithin(s.colours.shadowOpacity, 0.0, 1.0, "the shadow opacity");
    requireWithin(s.colours.fillOpacity, 0.0, 1.0, "the fill opacity");
    requireWithin(s.zoom, 1.0, kMaxZoom, "the zoom");
    const Background& b = s.background;
    // The sides are checked before the product, so a negative one never reaches the cast, and the
    // cast makes the multiplication run in size_t rather than int.
    if (b.kind == Background::Kind::Picture &&
        (b.picture.width < 1 || b.picture.height < 1 ||
         b.picture.rgba.size() != static_cast<size_t>(b.picture.width) * b.picture.height * 4)) {
        throw Error("the background picture has no pixels");
    }
}

// Pixels of one batch of strips: the drawing waits for the first tiles of
// each batch and for the last ones' shading, so batches are as large as
// memory allows: a quarter of the picture, within these bounds.
constexpr int64_t kMinBatchPixels = int64_t{1} << 18;
constexpr int64_t kMaxBatchPixels = int64_t{1} << 19;

// A 1000 x 1000 canvas has a quarter of 250000 pixels, raised to the minimum of 262144; with
// strips of 64 rows that gives 262144 / 64000 = 4 strips. The result is at least 1, even where a
// single strip exceeds the batch, since the drawing loops advance by it and would otherwise never
// end.
int stripsPerBatch(const SampledMap& map, int width, int height) {
    const int64_t pixels =
        std::clamp(int64_t{width} * height / 4, kMinBatchPixels, kMaxBatchPixels);
    return static_cast<int>(std::max<int64_t>(1, pixels / (int64_t{map.stripRows()} * width)));
}

// An inner band leaves `band` unset, because there the painted shape is itself the region.
const Shape& openRegion(const PreparedShape& p) { return p.band ? *p.band : p.painted; }

}  // namespace

// The checks run from cheap to costly: canvas, band width, coordinates and coverage work are all
// accepted before any facet is built, and the facets' own work before the regions are.
PreparedShape prepareShape(const Shape& shape, int width, int height, const BandOptions& band) {
    requireCanvas(width, height);
    requireBandFitsCanvas(band.width, width, height);
    requireShapeInFixedRange(shape);
    requireCoverageWork(shape, width, height);
    PreparedShape p;
    p.width = width;
    p.height = height;
    // Facets and regions both come from this one boundary, so they agree on which side is inside.
    const std::vector<Contour> boundary = orientedBoundary(shape);
    p.facets = facetsAlong(boundary, band, maxFacets(width, height));
    requireFacetWork(p.facets, width, height);
    // A band inside the outline paints the shape itself, just as given.
    if (band.placement == BandPlacement::Inner) {
        p.painted = shape;
    } else {
        BandRegions regions = regionsAlong(boundary, band, width, height);
        p.painted = std::move(regions.painted);
        p.band = std::move(regions.band);
        p.bandOutsideOutline = regions.bandOutsideShape;
        // Kept only for bands that are not inner. drawMapRows dereferences it whenever
        // bandOutsideOutline is set, so the two must go on being set in the same branch.
        p.outline = shape;
    }
    return p;
}

void drawPictureRows(const PreparedShape& p, const RenderSettings& settings,
                     const PictureSink& sink, const FacetProgress& progress) {
    requirePictureControls(settings);
    // A named object, so that it lives until the drawing ends.
    const HostThreadsFor threads(settings.threads);
    const ShadeTable shades(settings.colours, faceLevel(settings.light),
                            settings.depthPercent / 100.0, settings.gloss);
    SampledMap map(p.facets, p.painted, p.band ? &*p.band : nullptr,
                   p.outline ? &*p.outline : nullptr, p.width, p.height, settings.samples,
                   settings.style, settings.light, p.bandOutsideOutline);
    const int batch = stripsPerBatch(map, p.width, p.height);
    // The row count passed here is the most that any batch below asks of nextRows.
    PictureStream stream(p.width, p.height, p.painted, settings.colours, settings.softenPixels,
                         settings.background, sink, batch * map.stripRows(), p.outline.has_value());
    for (int first = 0; first < map.strips(); first += batch) {
        const int end = std::min(map.strips(), first + batch);
        // Each batch keeps this order: take the rows, draw every tile into them, then call
        // shaded(). close() follows the last batch.
        ShadedPixels& pixels = stream.nextRows((end - first) * map.stripRows());
        map.draw(
            first, end, [&](const SampleTile& tile) { pixels.add(tile, shades); }, progress);
        stream.shaded();
    }
    stream.close();
}

Image drawPicture(const PreparedShape& p, const RenderSettings& settings,
                  const FacetProgress& progress) {
    Image picture{p.width, p.height, std::vector<uint8_t>(size_t(p.width) * p.height * 4)};
    drawPictureRows(p, settings, collectingSink(picture), progress);
    return picture;
}

// Takes one sample per pixel. The two buffers are reused from batch to batch, so a sink must copy
// what it wants to keep before it returns.
void drawMapRows(const PreparedShape& p, int style, Light light, const MapSink& sink) {
    // Where the band's region is told sample by sample, the samples need
    // the outline's marks.
    const Shape* outline = p.bandOutsideOutline ? &*p.outline : nullptr;
    SampledMap map(p.facets, openRegion(p), nullptr, outline, p.width, p.height, 1, style, light,
                   p.bandOutsideOutline);
    const int batch = stripsPerBatch(map, p.width, p.height);
    std::vector<uint16_t> positions;
    std::vector<uint8_t> intensities;
    for (int first = 0; first < map.strips(); first += batch) {
        const int end = std::min(map.strips(), first + batch);
        const int firstRow = first * map.stripRows();
        // The last strip may reach below the canvas: with 64-row strips and a height of 100, two
        // strips cover 128 rows but only 100 are handed on.
        const int rows = std::min(p.height, end * map.stripRows()) - firstRow;
        positions.resize(static_cast<size_t>(rows) * p.width);
        intensities.resize(positions.size());
        map.draw(first, end, [&](const SampleTile& t) {
            for (int y = 0; y < t.rows; ++y) {
                // Tiles count rows from the top of the canvas, the buffers from the top of the
                // batch.
                const size_t row = static_cast<size_t>(t.firstRow - firstRow + y) * p.width;
                for (int x = 0; x < t.columns; ++x) {
                    positions[row + t.firstColumn + x] = t.position(x, y);
                    intensities[row + t.firstColumn + x] = t.intensity(x, y);
                }
            }
        });
        sink({p.width, firstRow, rows, positions.data(), intensities.data()});
    }
}

namespace {

// The map as drawMapRows hands it on, whole: its bytes are those of
// renderBevelMap (the library leaves byte 2 at zero).
BevelMap mapOfRows(const PreparedShape& p, int style, Light light) {
    BevelMap map{p.width, p.height, std::vector<uint8_t>(size_t(p.width) * p.height * 4)};
    drawMapRows(p, style, light, [&](const MapRows& rows) {
        for (size_t i = 0; i < size_t(rows.width) * rows.rows; ++i) {
            uint8_t* px = &map.bytes[(size_t(rows.firstRow) * rows.width + i) * 4];
            // The position is stored low byte first: 300 becomes 44, then 1.
            px[0] = static_cast<uint8_t>(rows.positions[i] & 0xFF);
            px[1] = static_cast<uint8_t>(rows.positions[i] >> 8);
            px[3] = rows.intensities[i];
        }
    });
    return map;
}

}  // namespace

BevelMap drawMap(const PreparedShape& p, int style, Light light) {
    // Coverage alone cannot tell this band's region, so the map goes through the sampled path,
    // which carries the outline's marks.
    if (p.bandOutsideOutline) return mapOfRows(p, style, light);
    return renderBevelMap(p.facets, computeCoverage(openRegion(p), p.width, p.height), style,
                          light);
}

Render renderShape(const Shape& shape, int width, int height, const RenderSettings& settings,
                   const FacetProgress& progress) {
    PreparedShape p = prepareShape(shape, width, height, settings.band);
    Render r;
    r.picture = drawPicture(p, settings, progress);
    // Only the picture is enlarged; the map keeps the canvas size.
    if (settings.zoom > 1) r.picture = enlarged(r.picture, settings.zoom);
    if (settings.oneSampleMap) r.map = drawMap(p, settings.style, settings.light);
    return r;
}

Placement placeWithMargin(const Shape& shape, double margin) {
    requireInputShape(shape);
    const Bounds b = boundsOf(shape);
    if (b.empty()) throw Error("the shape has no points");
    // Whole-pixel moves keep the shape's position within its pixels.
    const double m = std::ceil(margin);
    // With minX -3.4, maxX 10.2 and a margin of 1.5, m is 2 and the offset 2 + 4 = 6, so the width
    // is ceil(10.2 + 6 + 2) = 19.
    const Point offset{m - std::floor(b.minX), m - std::floor(b.minY)};
    // Input coordinates are within +-2^24, so the sizes are too.
    const double width = std::ceil(b.maxX + offset.x + m);
    const double height = std::ceil(b.maxY + offset.y + m);
    // Compared as doubles, before the conversion to int.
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
    // Rounded to whole pixels: a shape from 10 to 31 on a width of 100 moves by round(39.5 - 10) =
    // 30, to 40 and 61. A shape larger than the canvas is not refused but overhangs it on both
    // sides.
    const Point offset{std::round((width - (b.maxX - b.minX)) / 2.0 - b.minX),
                       std::round((height - (b.maxY - b.minY)) / 2.0 - b.minY)};
    return translated(shape, offset);
}

double reachOutside(const Shape& shape, const BandOptions& band) {
    if (band.placement == BandPlacement::Inner) return 0.0;
    const Bounds s = boundsOf(shape);
    const Bounds p = paintedBounds(shape, band);
    // The largest overhang of the four sides, which placeOnCanvas adds to the margin all round;
    // the 0.0 keeps it from going negative.
    return std::max({s.minX - p.minX, s.minY - p.minY, p.maxX - s.maxX, p.maxY - s.maxY, 0.0});
}

// A size asked for wins and centres the shape; a size from the file keeps the shape's own
// coordinates; with neither, the canvas is fitted around the shape and its band.
Placement placeOnCanvas(const Shape& shape, std::optional<CanvasSize> asked,
                        std::optional<CanvasSize> fromFile, const BandOptions& band) {
    if (shape.contours.empty()) throw Error("the shape has no outline to render");
    if (asked) return {centredOn(shape, asked->width, asked->height), asked->width, asked->height};
    if (fromFile) return {shape, fromFile->width, fromFile->height};
    // Checked here because reachOutside measures the shape before placeWithMargin makes its own
    // check.
    requireInputShape(shape);
    return placeWithMargin(shape, kFitMargin + reachOutside(shape, band));
}

}  // namespace bevelhost
