// Writing a render's picture and, on request, its maps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bevelhost/png_encoder.h"
#include "bevelhost/render.h"

namespace bevelrender {

// position.png (16-bit) and intensity.png (8-bit) in `dir`, created if need be.
void writeMaps(const std::string& dir, int width, int height,
               const std::vector<uint16_t>& positions, const std::vector<uint8_t>& intensities,
               Compression compression = Compression::Fast);

// The picture into `output`, and the maps into `mapsDir` unless it is empty.
// Throws bevelhost::Error.
void writeRender(const bevelhost::Render& render, const std::string& output,
                 const std::string& mapsDir, Compression compression = Compression::Fast);

// Draws the picture (enlarged by settings.zoom) straight into `output`, its
// rows encoded as strips finish, and then the one-sample maps into
// `mapsDir` unless it is empty, so that no whole picture is ever held.
// Each file appears only when complete.  Throws bevelhost::Error.
void renderToFiles(const bevelhost::PreparedShape& prepared,
                   const bevelhost::RenderSettings& settings, const std::string& output,
                   const std::string& mapsDir, Compression compression,
                   const bevelhost::FacetProgress& progress = {});

}  // namespace bevelrender
