#include "png_writer.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "bevelhost/error.h"

namespace bevelrender {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw bevelhost::Error("cannot write '" + path + "': " + why);
}

// Writes through libpng's simplified interface into a temporary file in the
// target's directory, then renames it into place.
void writeAtomically(const std::string& path, png_uint_32 width, png_uint_32 height,
                     png_uint_32 format, const void* pixels) {
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) fail(path, std::strerror(errno));
    // mkstemp makes the file private; give it the mode a new file would get.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int err = errno;
        close(fd);
        unlink(temp.c_str());
        fail(path, std::strerror(err));
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    const int written = png_image_write_to_stdio(&image, file, 0, pixels, 0, nullptr);
    const std::string pngMessage = image.message;
    png_image_free(&image);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        unlink(temp.c_str());
        fail(path, written ? std::strerror(errno) : pngMessage);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        unlink(temp.c_str());
        fail(path, std::strerror(err));
    }
}

}  // namespace

void writeRgbaPng(const std::string& path, const bevelhost::Image& image) {
    writeAtomically(path, static_cast<png_uint_32>(image.width),
                    static_cast<png_uint_32>(image.height), PNG_FORMAT_RGBA, image.rgba.data());
}

void writeGrey8Png(const std::string& path, int width, int height,
                   const std::vector<uint8_t>& grey) {
    writeAtomically(path, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                    PNG_FORMAT_GRAY, grey.data());
}

// The simplified interface takes 16-bit samples as linear values and stores
// them unchanged, which is what a raw position map needs.
void writeGrey16Png(const std::string& path, int width, int height,
                    const std::vector<uint16_t>& grey) {
    writeAtomically(path, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                    PNG_FORMAT_LINEAR_Y, grey.data());
}

}  // namespace bevelrender
