/*
 * Writes a picture, and its two maps if a directory is named, as PNG files. renderToFiles draws a
 * prepared shape and encodes the rows as they arrive, so no whole picture is gathered here, while
 * writePictureAndMaps encodes images already held in memory. Both put the encoded bytes into
 * OutputFile objects and commit these at the very end, after all drawing and encoding. A new step
 * that can fail belongs before the first commit.
 */
#include "render_output.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "bevelhost/error.h"
#include "bevelhost/output_file.h"
#include "bevelhost/parallel.h"

namespace bevelrender {

namespace {

// Makes one level only, so the parent must exist. A directory that is already there is accepted.
void makeDirectory(const std::string& dir) {
    if (mkdir(dir.c_str(), 0777) == 0) return;
    // Saved at once, because the stat() below may overwrite errno.
    const int err = errno;
    struct stat st;
    if (err == EEXIST && stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    // If the name is taken by something else, "Not a directory" tells the user more than "File
    // exists".
    throw bevelhost::Error("cannot create directory '" + dir +
                           "': " + std::strerror(err == EEXIST ? ENOTDIR : err));
}

// A PNG encoder writing into its own output file.
struct PngFile {
    // Declared before the encoder, so it is built first and destroyed last: the encoder's callback
    // writes into it.
    OutputFile file;
    PngEncoder encoder;

    // The callback holds `this`, so a PngFile must stay at its address and not be copied or moved.
    PngFile(const std::string& path, int width, int height, PngPixels pixels,
            Compression compression)
        : file(path),
          encoder(path, width, height, pixels, compression,
                  [this](const uint8_t* bytes, size_t count) { file.write(bytes, count); }) {}
};

// The maps' files, encoded but not yet committed.
struct MapFiles {
    PngFile positions;
    PngFile intensities;

    MapFiles(const std::string& dir, int width, int height, Compression compression)
        : positions(dir + "/position.png", width, height, PngPixels::Grey16, compression),
          intensities(dir + "/intensity.png", width, height, PngPixels::Grey8, compression) {}
};

std::unique_ptr<MapFiles> streamMaps(const bevelhost::PreparedShape& p,
                                     const bevelhost::RenderSettings& settings,
                                     const std::string& dir, Compression compression) {
    // On the heap, so that the two files can be handed to the caller without moving; their
    // encoders point back into them.
    auto maps = std::make_unique<MapFiles>(dir, p.width, p.height, compression);
    // Named so that it lasts until the function returns; an unnamed temporary would end before the
    // drawing starts.
    const bevelhost::HostThreadsFor threads(settings.threads);
    bevelhost::drawMapRows(p, settings.style, settings.light, [&](const bevelhost::MapRows& r) {
        // One drawing feeds both maps, with the same number of rows for each.
        maps->positions.encoder.writeRows(r.positions, r.rows);
        maps->intensities.encoder.writeRows(r.intensities, r.rows);
    });
    maps->positions.encoder.finish();
    maps->intensities.encoder.finish();
    return maps;
}

}  // namespace

void renderToFiles(const bevelhost::PreparedShape& p, const bevelhost::RenderSettings& settings,
                   const std::string& output, const std::string& mapsDir, Compression compression,
                   const bevelhost::FacetProgress& progress) {
    // Comes before the directory is made and the file opened, and before the products with `zoom`
    // below are formed.
    bevelhost::requireEnlargedSize(p.width, p.height, settings.zoom);
    // The maps' directory before any drawing, and every file committed only
    // when all are drawn: a failure leaves none of them.
    if (!mapsDir.empty()) makeDirectory(mapsDir);
    const int zoom = settings.zoom;
    // Only the picture is enlarged: a 300 x 200 shape at zoom 4 gives a 1200 x 800 picture, while
    // its maps stay 300 x 200.
    PngFile picture(output, p.width * zoom, p.height * zoom, PngPixels::Rgba8, compression);
    bevelhost::drawPictureRows(
        p, settings,
        bevelhost::enlargingSink(
            zoom,
            [&](const bevelhost::PictureRows& r) { picture.encoder.writeRows(r.rgba, r.rows); }),
        progress);
    picture.encoder.finish();
    // Stays null without a maps directory, which is what the commits below go by.
    std::unique_ptr<MapFiles> maps;
    if (!mapsDir.empty()) maps = streamMaps(p, settings, mapsDir, compression);
    picture.file.commit();
    if (maps) {
        maps->positions.file.commit();
        maps->intensities.file.commit();
    }
}

// The picture and the maps carry their own sizes, as the caller may have enlarged the picture
// alone.
void writePictureAndMaps(const bevelhost::Image& picture, const std::string& output,
                         const std::string& mapsDir, const MapPlanes& maps,
                         Compression compression) {
    // Every file is opened before any is written, and committed only when
    // all are: a failure leaves none of them.
    if (!mapsDir.empty()) makeDirectory(mapsDir);
    OutputFile out(output);
    std::unique_ptr<OutputFile> positions, intensities;
    if (!mapsDir.empty()) {
        positions = std::make_unique<OutputFile>(mapsDir + "/position.png");
        intensities = std::make_unique<OutputFile>(mapsDir + "/intensity.png");
    }
    const auto put = [&](OutputFile& file, const std::vector<uint8_t>& bytes) {
        file.write(bytes.data(), bytes.size());
    };
    put(out, encodePng(output, picture.width, picture.height, PngPixels::Rgba8, compression,
                       picture.rgba.data()));
    // Both map files are opened together or not at all, so testing one is enough.
    if (positions) {
        put(*positions, encodePng(mapsDir + "/position.png", maps.width, maps.height,
                                  PngPixels::Grey16, compression, maps.positions.data()));
        put(*intensities, encodePng(mapsDir + "/intensity.png", maps.width, maps.height,
                                    PngPixels::Grey8, compression, maps.intensities.data()));
    }
    out.commit();
    if (positions) {
        positions->commit();
        intensities->commit();
    }
}

}  // namespace bevelrender
