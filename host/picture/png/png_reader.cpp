/*
 * Reads a PNG into an RGBA image through libpng's simplified API, checking the size in the header
 * before the pixel buffer is allocated. Both public readers go through readPng and differ only in
 * the pixel limit and the wording of their errors. A failure reported by libpng becomes a
 * bevelhost::Error that ends with libpng's own message.
 */
#include "bevelhost/png_reader.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "bevelhost/error.h"
#include "bevelhost/waiting_open.h"
#include "bevelhost/work_limits.h"

namespace bevelrender {

namespace {

// The file as a stdio stream for libpng, opened without waiting for ever on
// a FIFO.
FILE* openPng(const std::string& path, const std::string& failure) {
    const int fd = bevelhost::openToRead(path, failure);
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        // Saved first, because close() may overwrite errno. The descriptor still belongs to this
        // function here; once fdopen succeeds, fclose closes it too.
        const int err = errno;
        close(fd);
        throw bevelhost::Error(failure + ": " + std::strerror(err));
    }
    return file;
}

struct FileCloser {
    FILE* file;
    ~FileCloser() { std::fclose(file); }
};

// `failure` starts every error message: "cannot read 'PATH'".
bevelhost::Image readPng(const std::string& path, uint64_t maxPixels, const std::string& failure) {
    // Held by a local, so the stream is closed on every later return or throw.
    const FileCloser file{openPng(path, failure)};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file.file)) {
        throw bevelhost::Error(failure + ": " + image.message);
    }
    // The size a picture may have, so that the buffer's size cannot overflow.
    constexpr auto kLargest = static_cast<png_uint_32>(bevelhost::kMaxCanvasSide);
    if (image.width < 1 || image.height < 1 || image.width > kLargest || image.height > kLargest) {
        png_image_free(&image);
        throw bevelhost::Error(failure + ": larger than " +
                               std::to_string(bevelhost::kMaxCanvasSide) + " pixels");
    }
    // Widened to 64 bits before multiplying, so the product cannot wrap.
    if (uint64_t{image.width} * image.height > maxPixels) {
        const std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
        png_image_free(&image);
        throw bevelhost::Error(failure + ": its " + size +
                               " pixels are more than the picture can use (at most " +
                               std::to_string(maxPixels) + "; it repeats as tiles)");
    }
    image.format = PNG_FORMAT_RGBA;
    bevelhost::Image out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    // PNG_IMAGE_SIZE depends on the format, so RGBA must be set before this: 4 bytes a pixel.
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        // Copied before the image is freed, while the message is certainly intact.
        const std::string why = image.message;
        png_image_free(&image);
        throw bevelhost::Error(failure + ": " + why);
    }
    return out;
}

}  // namespace

bevelhost::Image readRgbaPng(const std::string& path, uint64_t maxPixels) {
    return readPng(path, maxPixels, "cannot read '" + path + "'");
}

bevelhost::Image readBackgroundPng(const std::string& path, uint64_t pixels) {
    constexpr uint64_t kFewMegapixels = uint64_t{1} << 22;
    // For 1,000,000 pixels, four times that is below the floor of 4,194,304, so the floor counts;
    // for 2,000,000 it is 8,000,000. kAnyPictureSize caps either.
    const uint64_t limit = std::min(kAnyPictureSize, std::max(4 * pixels, kFewMegapixels));
    return readPng(path, limit, "cannot read background picture '" + path + "'");
}

}  // namespace bevelrender
