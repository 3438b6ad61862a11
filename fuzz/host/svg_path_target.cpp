// SVG path data through flattening and facet building into a small canvas.
// The first bytes choose the canvas and settings; the rest is path data.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bevelhost/error.h"
#include "bevelhost/path.h"
#include "host_oracles.h"
#include "settings_choices.h"

namespace {

// The point limit's path is the same at any size; a small one keeps each
// input to milliseconds (the fill rules cost a sweep of every point).
constexpr size_t kMaxFuzzPoints = size_t{1} << 10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t head = size < host_fuzz::kSceneBytes ? size : host_fuzz::kSceneBytes;
    bevel_fuzz::FuzzDataReader in(data, head);
    const host_fuzz::Scene scene = host_fuzz::chooseScene(in);
    const std::string_view pathData(reinterpret_cast<const char*>(data) + head, size - head);

    bevelhost::Shape shape;
    try {
        shape.contours = bevelhost::parseSvgPath(pathData, scene.tolerance, kMaxFuzzPoints);
    } catch (const bevelhost::Error&) {
        return 0;  // refused with a message: fine
    }
    shape.fillRule = scene.fillRule;
    host_fuzz::drawWithOracles(shape, scene.width, scene.height, scene.settings);
    return 0;
}
