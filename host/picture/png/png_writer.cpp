/*
 * Writes pixel buffers as PNG files and tells whether a file name suits a PNG. The three public
 * writers differ only in the pixel format they pass to a shared helper, which encodes the whole
 * picture in memory and then hands the bytes to writeOutputFile.
 */
#include "bevelhost/png_writer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "bevelhost/error.h"
#include "bevelhost/output_file.h"

namespace bevelrender {

namespace {

void write(const std::string& path, int width, int height, PngPixels format, const void* pixels,
           Compression compression) {
    // The encoding is complete before writeOutputFile is called, so an encoder error never gets
    // that far.
    writeOutputFile(path, encodePng(path, width, height, format, compression, pixels));
}

}  // namespace

void writeRgbaPng(const std::string& path, const bevelhost::Image& image, Compression compression) {
    write(path, image.width, image.height, PngPixels::Rgba8, image.rgba.data(), compression);
}

void writeGrey8Png(const std::string& path, int width, int height, const std::vector<uint8_t>& grey,
                   Compression compression) {
    // Only the address is passed on, so `grey` must hold width * height bytes.
    write(path, width, height, PngPixels::Grey8, grey.data(), compression);
}

// 16-bit samples are stored unchanged, marked linear, which is what a raw
// position map needs.
void writeGrey16Png(const std::string& path, int width, int height,
                    const std::vector<uint16_t>& grey, Compression compression) {
    write(path, width, height, PngPixels::Grey16, grey.data(), compression);
}

bool isPngName(const std::string& path) {
    if (path == "-") return true;
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // A name without a dot, or with just a leading one such as ".png", has no extension and is
    // accepted.
    if (dot == std::string::npos || dot == 0) return true;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "png";
}

}  // namespace bevelrender
