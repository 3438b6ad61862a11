// One render from a shape to a picture: the whole pipeline in one call.
#pragma once

#include <optional>

#include "bevelhost/bevel_map.h"
#include "bevelhost/compose.h"
#include "bevelhost/facets.h"

namespace bevelhost {

struct RenderSettings {
    int style = 0;
    Light light;
    BandOptions band;
    Colours colours;
};

struct Render {
    Coverage coverage;
    BevelMap map;
    Image picture;
};

// The shape in canvas coordinates on a width x height canvas.  Throws Error.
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
// the shape with kFitMargin around it.  Throws Error for a shape without
// outline.
Placement placeOnCanvas(const Shape& shape, std::optional<CanvasSize> asked,
                        std::optional<CanvasSize> fromFile);

}  // namespace bevelhost
