#include "bevelhost/png_reader.h"

#include <png.h>

#include <cstring>

#include "bevelhost/error.h"

namespace bevelrender {

bevelhost::Image readRgbaPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        throw bevelhost::Error("cannot read '" + path + "': " + image.message);
    }
    // The size a picture may have, so that the buffer's size cannot overflow.
    if (image.width < 1 || image.height < 1 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        throw bevelhost::Error("cannot read '" + path + "': larger than 16384 pixels");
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
