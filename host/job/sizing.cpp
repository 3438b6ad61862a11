/*
 * Decides the scale of a shape, the size of its canvas and where the shape lies on it. placeSized
 * takes the shape from its source, works out a scale when a width or height is to be fitted, and
 * asks the source again at that scale. The canvas then comes from the first case that applies: a
 * requested canvas, the file's own, the fitted bounds, or the bounds plus a margin. An empty
 * outline or a fit without room throws.
 */
#include "bevelhost/sizing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/work_limits.h"

namespace bevelhost {

namespace {

// The smaller ratio wins, so the shape keeps within both limits. Bounds of 400 by 200 with margin
// 10, fitted to 220 by 220, give 200 / 400 = 0.5 and 200 / 200 = 1, hence 0.5. A file's own canvas
// gets no extra room; its width and height must be set together.
double fittingScale(const Sizing& sizing, const ShapeFile& natural, double margin) {
    double w = 0.0, h = 0.0, room = 0.0;
    if (natural.canvasWidth) {
        w = *natural.canvasWidth;
        h = *natural.canvasHeight;
    } else {
        const Bounds b = boundsOf(natural.shape);
        w = b.maxX - b.minX;
        h = b.maxY - b.minY;
        room = 2.0 * margin;
    }
    double s = std::numeric_limits<double>::infinity();
    if (sizing.fitWidth) s = std::min(s, (*sizing.fitWidth - room) / w);
    if (sizing.fitHeight) s = std::min(s, (*sizing.fitHeight - room) / h);
    // Zero or less means the margins use up the limit; infinity is left when the fitted side of
    // the shape has no extent.
    if (!(s > 0.0) || !std::isfinite(s)) {
        throw Error("--width and --height leave no room for the shape inside its " +
                    shortNumber(margin) + "-pixel margin");
    }
    return s;
}

// A side of a scaled canvas, in whole pixels within the canvas limit.
int canvasSide(double pixels, const char* what) {
    // A tiny side still gets one pixel: 0.3 rounds to 0 and is raised to 1.
    const double side = std::max(1.0, std::round(pixels));
    if (!(side <= kMaxCanvasSide)) {
        throw Error(std::string(what) + " is " + shortNumber(pixels) + " pixels, beyond " +
                    std::to_string(kMaxCanvasSide) +
                    "; give a smaller --scale, --width or --height");
    }
    return integerFrom<int>(side);
}

// The file's warnings go into the message, as they tell why nothing is left.
void requireOutline(const ShapeFile& file) {
    if (!file.shape.contours.empty()) return;
    std::string why;
    for (const std::string& w : file.warnings) why += (why.empty() ? " (" : "; ") + w;
    throw Error("the shape has no outline to render" + (why.empty() ? why : why + ")"));
}

}  // namespace

Shape scaled(Shape shape, double s) {
    if (s == 1.0) return shape;
    for (Contour& c : shape.contours) {
        for (Point& p : c) p = s * p;
    }
    return shape;
}

Placement placeSized(const ScaledSource& source, const Sizing& sizing, const BandOptions& band,
                     std::vector<std::string>* warnings) {
    const bool fit = sizing.fitWidth || sizing.fitHeight;
    double s = sizing.scale;
    ShapeFile file = source(fit ? 1.0 : s);
    requireOutline(file);
    if (fit) {
        s = fittingScale(sizing, file, sizing.margin + reachOutside(file.shape, band));
        file = source(s);
    }
    // Handed over before the second outline check, so the caller has the warnings even if that
    // check throws.
    if (warnings) *warnings = file.warnings;
    requireOutline(file);
    // Measured again, as a fit has replaced the shape since the first measurement.
    const double margin = sizing.margin + reachOutside(file.shape, band);
    if (sizing.canvas) {
        const CanvasSize c = *sizing.canvas;
        return {centredOn(file.shape, c.width, c.height), c.width, c.height};
    }
    if (file.canvasWidth) {
        const int w = canvasSide(*file.canvasWidth * s, "the file's canvas width at this scale");
        const int h = canvasSide(*file.canvasHeight * s, "the file's canvas height at this scale");
        return {std::move(file.shape), w, h};
    }
    if (fit) {
        const Bounds b = boundsOf(file.shape);
        const int w = canvasSide(b.maxX - b.minX + 2.0 * margin, "the fitted width");
        const int h = canvasSide(b.maxY - b.minY + 2.0 * margin, "the fitted height");
        return {centredOn(file.shape, w, h), w, h};
    }
    requireInputShape(file.shape);
    return placeWithMargin(file.shape, margin);
}

}  // namespace bevelhost
