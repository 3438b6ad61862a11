// How large a source is drawn and on what canvas: bevel-render's --scale,
// --width, --height, --margin and --canvas.
#pragma once

#include <functional>
#include <optional>

#include "bevelhost/render.h"
#include "bevelhost/shape_file.h"

namespace bevelhost {

struct Sizing {
    std::optional<CanvasSize> canvas;        // the shape centred on this canvas
    std::optional<int> fitWidth, fitHeight;  // scale the picture to fit these
    double scale = 1.0;                      // otherwise scale by this
    double margin = kFitMargin;              // room around a shape fitted to its canvas,
                                             // beyond the band's reach outside it
};

// The source at a scale: its shape already scaled, curves flattened for
// that size, and its file's canvas (if any) as the file gives it.
using ScaledSource = std::function<ShapeFile(double scale)>;

// The shape multiplied by s about the origin.
Shape scaled(Shape shape, double s);

// Loads the source at the scale the sizing asks for (twice when fitting:
// once to measure, once for the final size) and places it: centred on the
// canvas asked for, else on its file's canvas scaled, else on a canvas that
// fits it with the margin around it.  Fitting scales the file's canvas, or
// the shape with its margin, to fit inside fitWidth x fitHeight, keeping
// the aspect.  A band outside the outline widens the margin by its reach.
// The source's warnings come back in `warnings`.  Throws Error.
Placement placeSized(const ScaledSource& source, const Sizing& sizing, const BandOptions& band,
                     std::vector<std::string>* warnings = nullptr);

}  // namespace bevelhost
