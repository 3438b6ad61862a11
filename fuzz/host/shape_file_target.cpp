// Shape files end to end: the JSON text read as bevel-render reads it, the
// shape placed on its canvas the three ways bevel-render places it, and the
// picture rendered.  Canvases beyond the fuzz size are cut down, and a shape
// that needs a larger fitted canvas is centred on the largest fuzz canvas.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bevelhost/error.h"
#include "bevelhost/path.h"
#include "host_oracles.h"
#include "shape_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bevelrender::ShapeFile file;
    try {
        file = bevelrender::parseShapeFile(text, "fuzz.json", bevelhost::kDefaultTolerance);
    } catch (const bevelhost::Error&) {
        return 0;  // refused with a message: fine
    }
    bevelhost::RenderSettings settings;
    settings.band.width = 6.0;
    settings.style = static_cast<int>(size % 15);

    constexpr int kSide = host_fuzz::kMaxFuzzCanvasSide;
    try {
        if (file.canvasWidth) {
            host_fuzz::renderEndToEnd(file.shape, std::min(*file.canvasWidth, kSide),
                                      std::min(*file.canvasHeight, kSide), settings);
            return 0;
        }
        const bevelhost::Placement p = bevelhost::placeWithMargin(file.shape, 8.0);
        if (p.width <= kSide && p.height <= kSide) {
            host_fuzz::renderEndToEnd(p.shape, p.width, p.height, settings);
        } else {
            host_fuzz::renderEndToEnd(bevelhost::centredOn(file.shape, kSide, kSide), kSide, kSide,
                                      settings);
        }
    } catch (const bevelhost::LibraryError&) {
        host_fuzz::checkFailed("the library was called while placing the shape");
    } catch (const bevelhost::Error&) {
        // an empty or too large shape, refused with a message: fine
    }
    return 0;
}
