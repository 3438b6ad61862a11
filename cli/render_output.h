// Writing a render's picture and, on request, its maps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bevelhost/png_encoder.h"
#include "bevelhost/render.h"

namespace bevelrender {

// The one-sample maps of a picture drawn whole.
struct MapPlanes {
    int width = 0, height = 0;
    const std::vector<uint16_t>& positions;
    const std::vector<uint8_t>& intensities;
};

// The picture into `output` and, unless `mapsDir` is empty, the maps as
// position.png (16-bit) and intensity.png (8-bit) in `mapsDir`, created if
// need be.  All the files appear, or none.  Throws bevelhost::Error.
void writePictureAndMaps(const bevelhost::Image& picture, const std::string& output,
                         const std::string& mapsDir, const MapPlanes& maps,
                         Compression compression = Compression::Fast);

// Draws the picture (enlarged by settings.zoom) straight into `output`, its
// rows encoded as strips finish, and then the one-sample maps into
// `mapsDir` unless it is empty, so that no whole picture is ever held.
// Each file appears only when complete.  Throws bevelhost::Error.
void renderToFiles(const bevelhost::PreparedShape& prepared,
                   const bevelhost::RenderSettings& settings, const std::string& output,
                   const std::string& mapsDir, Compression compression,
                   const bevelhost::FacetProgress& progress = {});

}  // namespace bevelrender
