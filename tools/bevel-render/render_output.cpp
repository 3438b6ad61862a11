#include "render_output.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "bevelhost/error.h"
#include "png_writer.h"

namespace bevelrender {

namespace {

void makeDirectory(const std::string& dir) {
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        throw bevelhost::Error("cannot create directory '" + dir + "': " + std::strerror(errno));
    }
}

}  // namespace

void writeMaps(const std::string& dir, int width, int height,
               const std::vector<uint16_t>& positions, const std::vector<uint8_t>& intensities) {
    makeDirectory(dir);
    writeGrey16Png(dir + "/position.png", width, height, positions);
    writeGrey8Png(dir + "/intensity.png", width, height, intensities);
}

void writeRender(const bevelhost::Render& r, const std::string& output,
                 const std::string& mapsDir) {
    if (!mapsDir.empty()) {
        std::vector<uint16_t> positions(static_cast<size_t>(r.map.width) * r.map.height);
        std::vector<uint8_t> intensities(positions.size());
        for (int y = 0; y < r.map.height; ++y) {
            for (int x = 0; x < r.map.width; ++x) {
                positions[static_cast<size_t>(y) * r.map.width + x] = r.map.position(x, y);
                intensities[static_cast<size_t>(y) * r.map.width + x] = r.map.intensity(x, y);
            }
        }
        writeMaps(mapsDir, r.map.width, r.map.height, positions, intensities);
    }
    writeRgbaPng(output, r.picture);
}

}  // namespace bevelrender
