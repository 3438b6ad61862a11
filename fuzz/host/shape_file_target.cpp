// Shape files end to end: the JSON text read as bevel-render reads it, the
// shape placed on its canvas the three ways bevel-render places it (asked
// for, named by the file, fitted), then prepared and drawn.  Canvases beyond
// the fuzz size are cut down, and a shape that needs a larger fitted canvas
// is centred on the largest fuzz canvas.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "bevelhost/error.h"
#include "bevelhost/path.h"
#include "bevelhost/render.h"
#include "bevelhost/shape_file.h"
#include "host_oracles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bevelhost::ShapeFile file;
    try {
        file = bevelhost::shapeFromJsonText(text, bevelhost::kDefaultTolerance, "fuzz.json");
    } catch (const bevelhost::Error&) {
        return 0;  // refused with a message: fine
    }
    bevelhost::RenderSettings settings;
    settings.band.width = 6.0;
    settings.style = static_cast<int>(size % 15);
    settings.samples = 1 + static_cast<int>(size % 2);

    constexpr int kSide = host_fuzz::kMaxFuzzCanvasSide;
    std::optional<bevelhost::CanvasSize> fromFile;
    if (file.canvasWidth) {
        fromFile = bevelhost::CanvasSize{std::min(*file.canvasWidth, kSide),
                                         std::min(*file.canvasHeight, kSide)};
    }
    std::optional<bevelhost::CanvasSize> asked;
    if (size % 3 == 0) asked = bevelhost::CanvasSize{kSide, kSide};
    bevelhost::Placement placed;
    try {
        placed = bevelhost::placeOnCanvas(file.shape, asked, fromFile);
        if (placed.width > kSide || placed.height > kSide) {
            placed = bevelhost::placeOnCanvas(file.shape, bevelhost::CanvasSize{kSide, kSide}, {});
        }
    } catch (const bevelhost::LibraryError&) {
        host_fuzz::checkFailed("the library was called while placing the shape");
    } catch (const bevelhost::Error&) {
        return 0;  // an empty or too large shape, refused with a message: fine
    }
    host_fuzz::drawWithOracles(placed.shape, placed.width, placed.height, settings);
    return 0;
}
