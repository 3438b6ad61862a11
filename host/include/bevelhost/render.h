// One render from a shape to a picture: the whole pipeline in one call.
#pragma once

#include <optional>

#include "bevelhost/background.h"
#include "bevelhost/bevel_map.h"
#include "bevelhost/colours.h"
#include "bevelhost/face_level.h"
#include "bevelhost/facets.h"
#include "bevelhost/gloss_contour.h"
#include "bevelhost/image.h"
#include "bevelhost/picture_rows.h"

namespace bevelhost {

// The ranges of the picture's controls.
inline constexpr double kMaxDepthPercent = 1000.0;
inline constexpr double kMaxSoftenPixels = 64.0;
inline constexpr int kMaxZoom = 16;

struct RenderSettings {
    int style = 0;
    // Angle 120 (the upper left), altitude 30, as raster editors' layer
    // styles start: the library's own count of it.
    Light light{60.0f, 60.0f};
    BandOptions band;
    Colours colours;
    // The band's map drawn at samples x samples per pixel and the shaded
    // samples averaged, so that ridges and stripes are antialiased like the
    // outline; 1 gives the exact one-sample picture.
    int samples = 4;
    // How far the band's shading departs from the face level, in percent
    // (0 to kMaxDepthPercent).
    double depthPercent = 100.0;
    // How far, in pixels, a blur of the shading reaches (0: none).
    double softenPixels = 0.0;
    // The curve the band's intensities go through before they are shaded.
    GlossContour gloss;
    Background background;
    // Every pixel of the finished picture as zoom x zoom pixels, to look at
    // single pixels (Render::picture only; coverage and map keep their size).
    int zoom = 1;
    // Also draw the exact one-sample map into Render::map.
    bool oneSampleMap = false;
    // Threads the host's stages use for this render (see hostThreads); 0:
    // as many as the process may use.  The picture is the same.
    int threads = 0;
};

struct Render {
    BevelMap map;  // empty unless RenderSettings::oneSampleMap
    Image picture;
};

// What every render of a shape on one canvas shares, whatever its style,
// light and colours: the band's facets, the area the picture covers (its
// coverage gives the alpha), and the part of it the facets may take.  Build
// it once to render many styles.
struct PreparedShape {
    int width = 0;
    int height = 0;
    std::vector<Facet> facets;
    Shape painted;
    // The band's region where it is not all of `painted` (a band outside
    // the outline leaves the shape itself to the face).
    std::optional<Shape> band;
    // The shape itself where the band reaches outside it: there the band
    // shows only the light over the backdrop.
    std::optional<Shape> outline;
    // With no `band`: whether the band's region is `painted` less `outline`,
    // told sample by sample (see BandRegions::bandOutsideShape).
    bool bandOutsideOutline = false;
};

// The shape in canvas coordinates on a width x height canvas.  Throws Error.
PreparedShape prepareShape(const Shape& shape, int width, int height, const BandOptions& band);

// The finished picture, handed to `sink` a strip of rows at a time as they
// are done, so that the whole picture is never held; settings.band and
// settings.zoom are not used.  Holds the library's lock while it draws
// strips (see LibraryTarget).  Throws Error, also for controls out of their
// ranges, before any row is handed on except for a failure of the library
// or of the sink itself.
void drawPictureRows(const PreparedShape& prepared, const RenderSettings& settings,
                     const PictureSink& sink, const FacetProgress& progress = {});

// The same, collected into one picture.
Image drawPicture(const PreparedShape& prepared, const RenderSettings& settings,
                  const FacetProgress& progress = {});

// The exact one-sample map, handed on a strip of rows at a time.
void drawMapRows(const PreparedShape& prepared, int style, Light light, const MapSink& sink);

// The same, whole.
BevelMap drawMap(const PreparedShape& prepared, int style, Light light);

// prepareShape, drawPicture and, if asked, drawMap.
Render renderShape(const Shape& shape, int width, int height, const RenderSettings& settings,
                   const FacetProgress& progress = {});

// Moves the shape so that its bounds sit `margin` pixels inside a canvas
// just large enough, and returns that canvas size.
struct Placement {
    Shape shape;
    int width = 0;
    int height = 0;
};
Placement placeWithMargin(const Shape& shape, double margin);

// Centres the shape on a given canvas.
Shape centredOn(const Shape& shape, int width, int height);

// Room around a fitted shape for its antialiased edge.
inline constexpr double kFitMargin = 8.0;

struct CanvasSize {
    int width = 0;
    int height = 0;
};

// The canvas a source gets: the one asked for with the shape centred on it,
// else the one its file names with the coordinates kept, else one that fits
// the shape, and the part of `band` that lies outside it, with kFitMargin
// around.  Throws Error for a shape without outline.
// How far the band's painted region reaches beyond the shape's bounds on
// any side: 0 for a band inside the outline.
double reachOutside(const Shape& shape, const BandOptions& band);

Placement placeOnCanvas(const Shape& shape, std::optional<CanvasSize> asked,
                        std::optional<CanvasSize> fromFile, const BandOptions& band = {});

}  // namespace bevelhost
