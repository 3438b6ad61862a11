/*
 * Draws one shape in every style into a single transparent grid, each cell with a name label
 * beneath it. renderGallery sizes and allocates the grid, prepares the geometry once, then for
 * each style pastes the picture, copies its one-sample map if wanted, and calls paintLabel. The
 * map arrays share the grid's row layout, so a pixel index means the same place in all three. The
 * background goes on last, beneath cells, gaps and labels together.
 */
#include "gallery.h"

#include <algorithm>
#include <cmath>

#include "bevelhost/error.h"
#include "bevelhost/styles.h"
#include "bevelhost/text.h"
#include "bevelhost/work_limits.h"

namespace bevelrender {

namespace {

constexpr int kGap = 12;
constexpr double kLabelSize = 18.0;
constexpr int kLabelHeight = 30;
constexpr bevelhost::Rgb kLabelColour{128, 128, 128};  // legible on light and dark pages

void paintLabel(bevelhost::Image& canvas, const std::string& font, const std::string& text,
                int centreX, int baselineY) {
    const bevelhost::Shape glyphs = bevelhost::textShape(font, text, kLabelSize);
    const bevelhost::Bounds b = bevelhost::boundsOf(glyphs);
    if (b.empty()) return;
    // Subtracting minX cancels the glyphs' own offset: for centre 100 and bounds 2 to 42, left is
    // 100 - 20 - 2 = 78, so the ink covers 80 to 120.
    const double left = centreX - (b.maxX - b.minX) / 2.0 - b.minX;
    const bevelhost::Shape placed =
        bevelhost::translated(glyphs, {std::round(left), static_cast<double>(baselineY)});
    bevelhost::paintFlat(canvas, bevelhost::computeCoverage(placed, canvas.width, canvas.height),
                         kLabelColour);
}

}  // namespace

Gallery renderGallery(const bevelhost::Shape& shape, int cellWidth, int cellHeight,
                      const bevelhost::RenderSettings& settings, int columns,
                      const std::string& font, Progress& progress) {
    // Rounds up, so 15 styles in 4 columns take (15 + 3) / 4 = 4 rows. columns must be at least 1,
    // which checkedRequest ensures.
    const int rows = (bevelhost::kStyleCount + columns - 1) / columns;
    const int pitchX = cellWidth + kGap;
    const int pitchY = cellHeight + kLabelHeight + kGap;
    Gallery g;
    // The last column needs no gap after it: 4 columns of 200-pixel cells give 4 * 212 - 12 = 836.
    g.width = columns * pitchX - kGap;
    g.height = rows * pitchY - kGap;
    // The grid may hold no more pixels than the largest single canvas.
    constexpr size_t kMaxPixels =
        static_cast<size_t>(bevelhost::kMaxCanvasSide) * bevelhost::kMaxCanvasSide;
    // Tested before anything is allocated, and widened to size_t before multiplying so the product
    // doesn't overflow int.
    if (static_cast<size_t>(g.width) * static_cast<size_t>(g.height) > kMaxPixels) {
        throw bevelhost::Error(
            "the gallery would be " + std::to_string(g.width) + " x " + std::to_string(g.height) +
            " pixels, more than the largest canvas (" + std::to_string(bevelhost::kMaxCanvasSide) +
            " x " + std::to_string(bevelhost::kMaxCanvasSide) + ")");
    }
    g.picture = {g.width, g.height,
                 std::vector<uint8_t>(static_cast<size_t>(g.width) * g.height * 4, 0)};
    if (settings.oneSampleMap) {
        g.positions.assign(static_cast<size_t>(g.width) * g.height, 0);
        g.intensities.assign(static_cast<size_t>(g.width) * g.height, 0);
    }

    const bevelhost::PreparedShape prepared =
        bevelhost::prepareShape(shape, cellWidth, cellHeight, settings.band);
    for (int style = 0; style < bevelhost::kStyleCount; ++style) {
        const std::string name =
            std::to_string(style) + " " + std::string(bevelhost::styleName(style));
        progress.show("bevel-render: style " + std::to_string(style + 1) + "/15, " + name);
        bevelhost::RenderSettings s = settings;
        s.style = style;
        s.background = {};  // laid under the whole grid at the end
        const int x0 = (style % columns) * pitchX;
        const int y0 = (style / columns) * pitchY;
        bevelhost::paste(g.picture, bevelhost::drawPicture(prepared, s), x0, y0);
        if (settings.oneSampleMap) {
            const bevelhost::BevelMap map = bevelhost::drawMap(prepared, style, s.light);
            for (int y = 0; y < cellHeight; ++y) {
                for (int x = 0; x < cellWidth; ++x) {
                    // Gaps and label strips are not visited here and keep the value 0 in both
                    // maps.
                    const size_t i = static_cast<size_t>(y0 + y) * g.width + x0 + x;
                    g.positions[i] = map.position(x, y);
                    g.intensities[i] = map.intensity(x, y);
                }
            }
        }
        paintLabel(g.picture, font, name, x0 + cellWidth / 2, y0 + cellHeight + kLabelHeight - 8);
    }
    bevelhost::layOver(g.picture, settings.background);
    progress.clear();
    return g;
}

}  // namespace bevelrender
