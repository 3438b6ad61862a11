/*
 * Draws one shape many times in a labelled grid, with cells that differ in style, band or gloss.
 * The entry points build a list of cells, each starting from a copy of the caller's settings, and
 * hand it to a common renderer. That renderer sizes the grid, then draws the cells row by row,
 * pasting each into one picture and painting its label. Prepared geometry carries over between
 * neighbouring cells that share a band, and the background goes under the finished grid in one
 * step.
 */
#include "gallery.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "bevelhost/error.h"
#include "bevelhost/gloss_contour.h"
#include "bevelhost/styles.h"
#include "bevelhost/text.h"
#include "bevelhost/work_limits.h"

namespace bevelrender {

namespace {

constexpr int kGap = 12;
constexpr double kLabelSize = 18.0;
constexpr int kLabelHeight = 30;
// The line under a style's label that says what it looks like.
constexpr double kLookSize = 14.0;
constexpr int kLookHeight = 20;
constexpr bevelhost::Rgb kLabelColour{128, 128, 128};  // legible on light and dark pages

// Centres the text on its inked bounds and not on its starting point, hence the subtraction of
// minX. Bounds from 2 to 52 around centreX 100 give left = 100 - 25 - 2 = 73, which puts the ink
// at 75 to 125. Text without ink paints nothing. The width is not fitted to the cell, so a long
// label can run past its sides.
void paintLabel(bevelhost::Image& canvas, const std::string& font, const std::string& text,
                double size, int centreX, int baselineY) {
    const bevelhost::Shape glyphs = bevelhost::textShape(font, text, size);
    const bevelhost::Bounds b = bevelhost::boundsOf(glyphs);
    if (b.empty()) return;
    const double left = centreX - (b.maxX - b.minX) / 2.0 - b.minX;
    const bevelhost::Shape placed =
        bevelhost::translated(glyphs, {std::round(left), static_cast<double>(baselineY)});
    bevelhost::paintFlat(canvas, bevelhost::computeCoverage(placed, canvas.width, canvas.height),
                         kLabelColour);
}

}  // namespace

namespace {

// One picture of a gallery: its label and what it is drawn with.  A cell
// with the same band as the one before shares its facets and coverage.
struct Cell {
    std::string label;
    bevelhost::RenderSettings settings;
    // Promises that settings.band equals the preceding cell's. If set wrongly, the cell is drawn
    // with geometry prepared for another band. It has no effect on the first cell, which has
    // nothing to reuse.
    bool sameBandAsBefore = false;
    std::string look;  // a line under the label, if any
};

Gallery renderCells(const bevelhost::Shape& shape, int cellWidth, int cellHeight,
                    const std::vector<Cell>& cells, const bevelhost::RenderSettings& settings,
                    int columns, const std::string& font, Progress& progress) {
    const int count = static_cast<int>(cells.size());
    // Rounds up so that a partly filled last row counts: 10 cells in 4 columns give 13 / 4 = 3
    // rows. columns must be at least 1.
    const int rows = (count + columns - 1) / columns;
    // A single cell with a look reserves the second text line in every row, which keeps the row
    // pitch uniform: 30 + 20 = 50 pixels of label space instead of 30.
    const bool looks =
        std::any_of(cells.begin(), cells.end(), [](const Cell& c) { return !c.look.empty(); });
    const int labelHeight = kLabelHeight + (looks ? kLookHeight : 0);
    const int pitchX = cellWidth + kGap;
    const int pitchY = cellHeight + labelHeight + kGap;
    Gallery g;
    // Gaps lie only between cells, so the trailing one comes off: 3 columns of 100 pixels give 3 *
    // 112 - 12 = 324.
    g.width = columns * pitchX - kGap;
    g.height = rows * pitchY - kGap;
    // The grid may hold no more pixels than the largest single canvas.
    constexpr size_t kMaxPixels =
        static_cast<size_t>(bevelhost::kMaxCanvasSide) * bevelhost::kMaxCanvasSide;
    // Checked before the buffers below are allocated, since their sizes grow with this product.
    if (static_cast<size_t>(g.width) * static_cast<size_t>(g.height) > kMaxPixels) {
        throw bevelhost::Error(
            "the gallery would be " + std::to_string(g.width) + " x " + std::to_string(g.height) +
            " pixels, more than the largest canvas (" + std::to_string(bevelhost::kMaxCanvasSide) +
            " x " + std::to_string(bevelhost::kMaxCanvasSide) + ")");
    }
    // Starts fully transparent, so that the gaps and label strips let the background laid at the
    // end show through.
    g.picture = {g.width, g.height,
                 std::vector<uint8_t>(static_cast<size_t>(g.width) * g.height * 4, 0)};
    if (settings.oneSampleMap) {
        // These maps cover the whole grid, and pixels outside the cells' pictures keep the 0 set
        // here.
        g.positions.assign(static_cast<size_t>(g.width) * g.height, 0);
        g.intensities.assign(static_cast<size_t>(g.width) * g.height, 0);
    }

    std::optional<bevelhost::PreparedShape> prepared;
    for (int i = 0; i < count; ++i) {
        const Cell& cell = cells[static_cast<size_t>(i)];
        progress.show("bevel-render: " + std::to_string(i + 1) + "/" + std::to_string(count) +
                      ", " + cell.label);
        if (!prepared || !cell.sameBandAsBefore) {
            prepared = bevelhost::prepareShape(shape, cellWidth, cellHeight, cell.settings.band);
        }
        bevelhost::RenderSettings s = cell.settings;
        s.background = {};  // laid under the whole grid at the end
        const int x0 = (i % columns) * pitchX;
        const int y0 = (i / columns) * pitchY;
        bevelhost::paste(g.picture, bevelhost::drawPicture(*prepared, s), x0, y0);
        if (settings.oneSampleMap) {
            // Uses this cell's own style and light on the same prepared shape as the picture, so
            // map and picture line up pixel for pixel once shifted by x0 and y0.
            const bevelhost::BevelMap map = bevelhost::drawMap(*prepared, s.style, s.light);
            for (int y = 0; y < cellHeight; ++y) {
                for (int x = 0; x < cellWidth; ++x) {
                    const size_t j = static_cast<size_t>(y0 + y) * g.width + x0 + x;
                    g.positions[j] = map.position(x, y);
                    g.intensities[j] = map.intensity(x, y);
                }
            }
        }
        // Puts the label's baseline 22 pixels below the cell's picture. A look sits 20 lower, at
        // 42 of the 50 pixels reserved, so 8 remain under the last baseline in either case.
        const int baseline = y0 + cellHeight + kLabelHeight - 8;
        paintLabel(g.picture, font, cell.label, kLabelSize, x0 + cellWidth / 2, baseline);
        if (!cell.look.empty()) {
            paintLabel(g.picture, font, cell.look, kLookSize, x0 + cellWidth / 2,
                       baseline + kLookHeight);
        }
    }
    bevelhost::layOver(g.picture, settings.background);
    progress.clear();
    return g;
}

}  // namespace

Gallery renderGallery(const bevelhost::Shape& shape, int cellWidth, int cellHeight,
                      const bevelhost::RenderSettings& settings, int columns,
                      const std::string& font, Progress& progress) {
    std::vector<Cell> cells;
    for (int style = 0; style < bevelhost::kStyleCount; ++style) {
        // The look the cell shows: the gallery is raised or sunken.
        const bevelhost::StyleLook look = bevelhost::styleLook(style);
        // Only the style changes from cell to cell, so those after style 0 can reuse the geometry
        // prepared for it.
        Cell c{std::to_string(style) + " " + std::string(bevelhost::styleName(style)), settings,
               style > 0, std::string(settings.band.sunken ? look.sunken : look.raised)};
        c.settings.style = style;
        cells.push_back(std::move(c));
    }
    return renderCells(shape, cellWidth, cellHeight, cells, settings, columns, font, progress);
}

// Shows the four placements with the caller's join, then the three joins with inner placement
// whatever placement the caller chose. The last cell fixes the miter limit at 1.5, while the
// others take the caller's.
Gallery renderBandGallery(const bevelhost::Shape& shape, int cellWidth, int cellHeight,
                          const bevelhost::RenderSettings& settings, const std::string& font,
                          Progress& progress) {
    using bevelhost::BandJoin;
    using bevelhost::BandPlacement;
    std::vector<Cell> cells;
    const auto add = [&](std::string label, BandPlacement placement, BandJoin join,
                         double miterLimit) {
        // The band is what varies here, so no cell claims to share it and each one is prepared
        // afresh.
        Cell c{std::move(label), settings, false, {}};
        c.settings.band.placement = placement;
        c.settings.band.join = join;
        c.settings.band.miterLimit = miterLimit;
        cells.push_back(std::move(c));
    };
    const double limit = settings.band.miterLimit;
    add("inner", BandPlacement::Inner, settings.band.join, limit);
    add("outer", BandPlacement::Outer, settings.band.join, limit);
    add("emboss", BandPlacement::Emboss, settings.band.join, limit);
    add("pillow", BandPlacement::Pillow, settings.band.join, limit);
    add("miter join", BandPlacement::Inner, BandJoin::Miter, limit);
    add("round join", BandPlacement::Inner, BandJoin::Round, limit);
    add("bevel join", BandPlacement::Inner, BandJoin::Bevel, limit);
    add("miter limit 1.5", BandPlacement::Inner, BandJoin::Miter, 1.5);
    return renderCells(shape, cellWidth, cellHeight, cells, settings, kBandGalleryColumns, font,
                       progress);
}

Gallery renderGlossGallery(const bevelhost::Shape& shape, int cellWidth, int cellHeight,
                           const bevelhost::RenderSettings& settings, const std::string& font,
                           Progress& progress) {
    std::vector<Cell> cells;
    for (std::string_view name : bevelhost::glossPresetNames()) {
        // Gloss is not part of the band, so the first cell prepares the shape and the rest reuse
        // it.
        Cell c{std::string(name), settings, !cells.empty(), ""};
        // The result is dereferenced unchecked, which relies on each listed name having a preset.
        c.settings.gloss = *bevelhost::GlossContour::preset(name);
        cells.push_back(std::move(c));
    }
    return renderCells(shape, cellWidth, cellHeight, cells, settings, kGlossGalleryColumns, font,
                       progress);
}

}  // namespace bevelrender
