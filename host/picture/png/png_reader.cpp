#include "bevelhost/png_reader.h"

#include <png.h>

#include <cstring>
#include <string>

#include "bevelhost/error.h"
#include "bevelhost/work_limits.h"

namespace bevelrender {

bevelhost::Image readRgbaPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        throw bevelhost::Error("cannot read '" + path + "': " + image.message);
    }
    // The size a picture may have, so that the buffer's size cannot overflow.
    constexpr auto kLargest = static_cast<png_uint_32>(bevelhost::kMaxCanvasSide);
    if (image.width < 1 || image.height < 1 || image.width > kLargest || image.height > kLargest) {
        png_image_free(&image);
        throw bevelhost::Error("cannot read '" + path + "': larger than " +
                               std::to_string(bevelhost::kMaxCanvasSide) + " pixels");
    }
    image.format = PNG_FORMAT_RGBA;
    bevelhost::Image out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        throw bevelhost::Error("cannot read '" + path + "': " + why);
    }
    return out;
}

}  // namespace bevelrender
