// Shape files end to end: the JSON text read as bevel-render reads it, then
// placed (asked for, named by the file, or fitted) and drawn.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "bevelhost/error.h"
#include "bevelhost/path.h"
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
    std::optional<bevelhost::CanvasSize> fromFile;
    if (file.canvasWidth) fromFile = bevelhost::CanvasSize{*file.canvasWidth, *file.canvasHeight};
    std::optional<bevelhost::CanvasSize> asked;
    if (size % 3 == 0) {
        asked = bevelhost::CanvasSize{host_fuzz::kMaxFuzzCanvasSide, host_fuzz::kMaxFuzzCanvasSide};
    }
    host_fuzz::placeAndDraw(file.shape, asked, fromFile, size);
    return 0;
}
