// SVG files as bevel-render reads them: the document's paths, shapes and
// transforms into a shape, then placed (fitted) and drawn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bevelhost/error.h"
#include "bevelhost/path.h"
#include "bevelhost/shape_file.h"
#include "host_oracles.h"

// Curves flattened five times as coarsely as bevel-render's default: the
// same code, but a curve's stroke is some hundreds of polygons instead of
// thousands, whose unions made most inputs take seconds under the sanitizers.
constexpr double kTolerance = 5.0 * bevelhost::kDefaultTolerance;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // shapeFromText reads a document that starts with '<' as SVG.
    const std::string text = "<" + std::string(reinterpret_cast<const char*>(data), size);
    bevelhost::ShapeFile file;
    try {
        file = bevelhost::shapeFromText(text, kTolerance, "fuzz.svg");
    } catch (const bevelhost::Error&) {
        return 0;  // refused with a message: fine
    }
    host_fuzz::placeAndDraw(file.shape, {}, {}, size);
    return 0;
}
