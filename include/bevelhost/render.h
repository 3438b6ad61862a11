// One render from a shape to a picture: the whole pipeline in one call.
#pragma once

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

}  // namespace bevelhost
