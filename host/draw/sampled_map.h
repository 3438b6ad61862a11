// The bevel map drawn at samples x samples per pixel, one strip at a time.
//
// A supersampled map of the whole picture would take samples^2 times the
// memory of the picture.  Drawn in strips of a few pixel rows (and, on very
// wide pictures, in tiles across each strip) it takes one strip: facets are
// binned by the strips their rows cover and translated into each strip in
// 16.16 fixed point.  Each tile goes to the visitor as soon as it is drawn.
// The library draws the tiles in order on the calling thread, holding its
// lock; the host's own work (the region's samples before, the visitor
// after) runs on other threads, several tiles at once (see parallel.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "bevelhost/bevel_map.h"
#include "bevelhost/facets.h"
#include "bevelhost/geometry.h"

namespace bevelhost {

inline constexpr int kMaxSamples = 16;

// One drawn tile: the pixels [firstColumn, firstColumn + columns) x
// [firstRow, firstRow + rows) of the picture, each as samples x samples
// BevelPixels.  Sample (sx, sy) of the tile covers the picture point
// ((firstColumn * samples + sx + 0.5) / samples, ... ).
struct SampleTile {
    int samples = 1;
    int firstColumn = 0, columns = 0;
    int firstRow = 0, rows = 0;
    int stride = 0;                // samples per row of `map`
    const uint8_t* map = nullptr;  // BevelPixels, top sample row first
    // Whether the samples inside the outline carry kOutlineFlag: then the
    // painted samples without it lie in the band outside the outline.
    bool outlineMarked = false;

    uint16_t position(int sx, int sy) const;
    uint8_t intensity(int sx, int sy) const;
    // Whether the sample lies in the painted region, and in the band's.
    bool inside(int sx, int sy) const;
    bool open(int sx, int sy) const;
};

// The library never touches byte 2 of its pixels: the tiles keep there
// whether a sample lies in the painted region and in the band's region.
inline constexpr uint8_t kInsideFlag = 1;
inline constexpr uint8_t kOpenFlag = 2;
inline constexpr uint8_t kOutlineFlag = 4;

// Called for different tiles from several threads at once: it must write
// only what belongs to its tile.
using TileVisitor = std::function<void(const SampleTile&)>;

// The facets of a width x height picture at samples x samples per pixel (1
// to kMaxSamples), ready to be drawn strip by strip: samples inside `band`
// (or, if it is null, inside `painted`) are open to the facets; the others
// start at position 0 as in blankMap.  With an `outline` (the shape itself,
// where the band reaches outside it) the samples inside it are marked (see
// SampleTile::outlineMarked).  At one sample the tiles hold exactly
// the bytes of renderBevelMap.  With `bandOutsideOutline` and no `band`, the
// samples open are those inside `painted` and outside `outline` (which must
// be given).  The shapes must outlive the object.  Throws
// Error for a shape out of range or a facet too large to supersample.
class SampledMap {
  public:
    SampledMap(const std::vector<Facet>& facets, const Shape& painted, const Shape* band,
               const Shape* outline, int width, int height, int samples, int style, Light light,
               bool bandOutsideOutline = false);
    ~SampledMap();
    SampledMap(const SampledMap&) = delete;
    SampledMap& operator=(const SampledMap&) = delete;

    // Pixel rows per strip (the last strip may have fewer), and strips.
    int stripRows() const;
    int strips() const;
    // Tiles of all strips, which progress counts.
    size_t tiles() const;

    // Draws strips [firstStrip, endStrip) and hands each tile to `visit`;
    // progress counts the tiles drawn so far by every call.
    void draw(int firstStrip, int endStrip, const TileVisitor& visit,
              const FacetProgress& progress = {});

  private:
    struct Plan;
    std::unique_ptr<Plan> plan_;
};

// All strips of a SampledMap at once.
void drawSampledMap(const std::vector<Facet>& facets, const Shape& painted, const Shape* band,
                    const Shape* outline, int width, int height, int samples, int style,
                    Light light, const TileVisitor& visit, const FacetProgress& progress = {});

}  // namespace bevelhost
