// Galleries of one shape in a labelled grid: every style, every placement
// and join of its band, or every gloss contour preset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bevelhost/render.h"
#include "progress.h"

namespace bevelrender {

struct Gallery {
    bevelhost::Image picture;
    int width = 0, height = 0;
    // The cells' one-sample maps in the same grid, if settings.oneSampleMap.
    std::vector<uint16_t> positions;
    std::vector<uint8_t> intensities;
};

// The shape is already placed on a cell of cellWidth x cellHeight.  Labels
// are set in `font`.  Throws bevelhost::Error.
Gallery renderGallery(const bevelhost::Shape& shape, int cellWidth, int cellHeight,
                      const bevelhost::RenderSettings& settings, int columns,
                      const std::string& font, Progress& progress);

// The shape is already placed on a cell of cellWidth x cellHeight, with
// room for a band outside it.  The first row holds the four placements with
// the settings' join, the second the three joins and a low miter limit
// (inside the outline, where concave corners take the join).
inline constexpr int kBandGalleryColumns = 4;
Gallery renderBandGallery(const bevelhost::Shape& shape, int cellWidth, int cellHeight,
                          const bevelhost::RenderSettings& settings, const std::string& font,
                          Progress& progress);

// The shape is already placed on a cell of cellWidth x cellHeight.  One cell
// for each gloss contour preset, labelled with its name.
inline constexpr int kGlossGalleryColumns = 4;
Gallery renderGlossGallery(const bevelhost::Shape& shape, int cellWidth, int cellHeight,
                           const bevelhost::RenderSettings& settings, const std::string& font,
                           Progress& progress);

}  // namespace bevelrender
