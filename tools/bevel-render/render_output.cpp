/*
 * Puts a render on disk as PNG files: the picture at the output path and, if a maps directory is
 * named, the map's position and intensity planes inside it.
 */
#include "render_output.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "bevelhost/error.h"
#include "png_writer.h"

namespace bevelrender {

namespace {

void makeDirectory(const std::string& dir) {
    // A path that already exists counts as success; parents are not created, so a missing one ends
    // in the error.
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        throw bevelhost::Error("cannot create directory '" + dir + "': " + std::strerror(errno));
    }
}

}  // namespace

void writeMaps(const std::string& dir, int width, int height,
               const std::vector<uint16_t>& positions, const std::vector<uint8_t>& intensities,
               Compression compression) {
    makeDirectory(dir);
    writeGrey16Png(dir + "/position.png", width, height, positions, compression);
    writeGrey8Png(dir + "/intensity.png", width, height, intensities, compression);
}

void writeRender(const bevelhost::Render& r, const std::string& output, const std::string& mapsDir,
                 Compression compression) {
    // The maps go first, so a failure there throws before the output picture is written.
    if (!mapsDir.empty()) {
        writeMaps(mapsDir, r.map.width, r.map.height, bevelhost::positionPlane(r.map),
                  bevelhost::intensityPlane(r.map), compression);
    }
    writeRgbaPng(output, r.picture, compression);
}

}  // namespace bevelrender
