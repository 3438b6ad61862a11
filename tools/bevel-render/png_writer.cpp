/*
 * Encodes pixel buffers as PNG in memory through libpng's simplified interface and hands the
 * finished bytes to writeOutputFile. The three public writers differ only in the pixel format they
 * pass to write. Since encoding ends before output starts, a failed encode never touches the
 * destination.
 */
#include "png_writer.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "bevelhost/error.h"
#include "output_file.h"

namespace bevelrender {

namespace {

std::vector<uint8_t> encode(const std::string& path, png_uint_32 width, png_uint_32 height,
                            png_uint_32 format, const void* pixels) {
    png_image image;
    // libpng requires the structure to be zeroed, its opaque pointer above all, before the version
    // and the picture's fields are set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    png_alloc_size_t size = 0;
    std::vector<uint8_t> bytes;
    // The first call measures, the second writes.
    bool ok = png_image_write_get_memory_size(image, size, 0, pixels, 0, nullptr) != 0;
    if (ok) {
        // The measured size is the buffer's capacity for the second call, which stores the length
        // really written back into size; the second resize trims to that.
        bytes.resize(size);
        // The zeros mean no conversion to 8 bits and rows packed without padding.
        ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr) != 0;
        bytes.resize(size);
    }
    const std::string message = image.message;
    png_image_free(&image);
    if (!ok) throw bevelhost::Error("cannot write '" + path + "': " + message);
    return bytes;
}

void write(const std::string& path, int width, int height, png_uint_32 format, const void* pixels) {
    writeOutputFile(path, encode(path, static_cast<png_uint_32>(width),
                                 static_cast<png_uint_32>(height), format, pixels));
}

}  // namespace

void writeRgbaPng(const std::string& path, const bevelhost::Image& image) {
    write(path, image.width, image.height, PNG_FORMAT_RGBA, image.rgba.data());
}

void writeGrey8Png(const std::string& path, int width, int height,
                   const std::vector<uint8_t>& grey) {
    write(path, width, height, PNG_FORMAT_GRAY, grey.data());
}

// The simplified interface takes 16-bit samples as linear values and stores
// them unchanged, which is what a raw position map needs.
void writeGrey16Png(const std::string& path, int width, int height,
                    const std::vector<uint16_t>& grey) {
    write(path, width, height, PNG_FORMAT_LINEAR_Y, grey.data());
}

// Judges the last path component only: out.PNG passes and out.jpg fails. Standard output, names
// without a dot and names whose only dot comes first, such as .hidden, pass as well.
bool isPngName(const std::string& path) {
    if (path == "-") return true;
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return true;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "png";
}

}  // namespace bevelrender
