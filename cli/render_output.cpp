#include "render_output.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "bevelhost/error.h"
#include "bevelhost/output_file.h"
#include "bevelhost/parallel.h"
#include "bevelhost/png_writer.h"

namespace bevelrender {

namespace {

void makeDirectory(const std::string& dir) {
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        throw bevelhost::Error("cannot create directory '" + dir + "': " + std::strerror(errno));
    }
}

// A PNG encoder writing into its own output file.
struct PngFile {
    OutputFile file;
    PngEncoder encoder;

    PngFile(const std::string& path, int width, int height, PngPixels pixels,
            Compression compression)
        : file(path),
          encoder(path, width, height, pixels, compression,
                  [this](const uint8_t* bytes, size_t count) { file.write(bytes, count); }) {}

    void commit() {
        encoder.finish();
        file.commit();
    }
};

void streamMaps(const bevelhost::PreparedShape& p, const bevelhost::RenderSettings& settings,
                const std::string& dir, Compression compression) {
    makeDirectory(dir);
    PngFile positions(dir + "/position.png", p.width, p.height, PngPixels::Grey16, compression);
    PngFile intensities(dir + "/intensity.png", p.width, p.height, PngPixels::Grey8, compression);
    const bevelhost::HostThreadsFor threads(settings.threads);
    bevelhost::drawMapRows(p, settings.style, settings.light, [&](const bevelhost::MapRows& r) {
        positions.encoder.writeRows(r.positions, r.rows);
        intensities.encoder.writeRows(r.intensities, r.rows);
    });
    positions.commit();
    intensities.commit();
}

}  // namespace

void renderToFiles(const bevelhost::PreparedShape& p, const bevelhost::RenderSettings& settings,
                   const std::string& output, const std::string& mapsDir, Compression compression,
                   const bevelhost::FacetProgress& progress) {
    bevelhost::requireEnlargedSize(p.width, p.height, settings.zoom);
    {
        const int zoom = settings.zoom;
        PngFile picture(output, p.width * zoom, p.height * zoom, PngPixels::Rgba8, compression);
        bevelhost::drawPictureRows(p, settings,
                                   bevelhost::enlargingSink(zoom,
                                                            [&](const bevelhost::PictureRows& r) {
                                                                picture.encoder.writeRows(r.rgba,
                                                                                          r.rows);
                                                            }),
                                   progress);
        picture.commit();
    }
    if (!mapsDir.empty()) streamMaps(p, settings, mapsDir, compression);
}

void writeMaps(const std::string& dir, int width, int height,
               const std::vector<uint16_t>& positions, const std::vector<uint8_t>& intensities,
               Compression compression) {
    makeDirectory(dir);
    writeGrey16Png(dir + "/position.png", width, height, positions, compression);
    writeGrey8Png(dir + "/intensity.png", width, height, intensities, compression);
}

void writeRender(const bevelhost::Render& r, const std::string& output, const std::string& mapsDir,
                 Compression compression) {
    if (!mapsDir.empty()) {
        writeMaps(mapsDir, r.map.width, r.map.height, bevelhost::positionPlane(r.map),
                  bevelhost::intensityPlane(r.map), compression);
    }
    writeRgbaPng(output, r.picture, compression);
}

}  // namespace bevelrender
