#include "draw/sampled_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "bevelhost/error.h"
#include "bevelhost/fixed_facet.h"
#include "bevelhost/numbers.h"
#include "bevelhost/parallel.h"
#include "common/large_buffer.h"
#include "draw/filled_spans.h"
#include "draw/tile_pipeline.h"

namespace bevelhost {

namespace {

constexpr int kBytesPerPixel = 4;

// Sample rows of one strip and sample columns of one tile: a 2 MB buffer.
constexpr int kStripSamples = 64;
constexpr int kTileSamples = 8192;

// A supersampled facet may span this many samples: with tiles of
// kTileSamples, every corner of a facet that reaches into a tile then lies
// within +-24576 samples of the tile's origin, inside the range of 16.16.
constexpr double kMaxFacetSpan = 16384.0;
// Long quads are cut along their outer line into pieces this long.
constexpr double kPieceLength = 8192.0;

constexpr double kFixedOne = 65536.0;

// Threads beside the drawing one that prepare and visit tiles: each tile in
// flight takes a buffer of up to 3 MB.
constexpr int kMaxWorkers = 7;
// Below this many samples a picture is drawn on the calling thread alone:
// handing its few tiles to workers costs more than it saves (a 48-pixel
// label at 4 x 4 samples took 6.2 ms with workers, 3.4 ms without).
constexpr int64_t kThreadedSamples = int64_t{1} << 22;

// A facet in sample coordinates of the whole picture, in 16.16 but wider
// than 32 bits, with its bounding rows and columns of samples.
struct SampledFacet {
    Facet::Kind kind;
    int64_t points[8];
    double nx, ny;
    int64_t xMin, xMax, yMin, yMax;
};

int cornerCount(const Facet& f) { return f.kind == Facet::Kind::Quad ? 4 : 3; }

Bounds facetBounds(const Facet& f) {
    Bounds b{f.points[0].x, f.points[0].y, f.points[0].x, f.points[0].y};
    for (int i = 1; i < cornerCount(f); ++i) {
        b.minX = std::min(b.minX, f.points[i].x);
        b.minY = std::min(b.minY, f.points[i].y);
        b.maxX = std::max(b.maxX, f.points[i].x);
        b.maxY = std::max(b.maxY, f.points[i].y);
    }
    return b;
}

double span(const Bounds& b) { return std::max(b.maxX - b.minX, b.maxY - b.minY); }

double distanceToLine(Point p, Point a, Point b) {
    const Point d = b - a;
    return cross(d, p - a) / std::hypot(d.x, d.y);
}

// Cuts a quad whose inner line runs through P2 and P3 into pieces along its
// outer line; every piece keeps the quad's outer and inner lines, so its
// positions are the quad's.
void appendPieces(const Facet& f, double scale, std::vector<Facet>& out) {
    const Point p0 = f.points[0], p1 = f.points[1], p2 = f.points[2], p3 = f.points[3];
    const double d2 = distanceToLine(p2, p0, p1);
    const double d3 = distanceToLine(p3, p0, p1);
    const double outer = std::hypot(p1.x - p0.x, p1.y - p0.y) * scale;
    if (f.kind != Facet::Kind::Quad || std::abs(d2 - d3) > 1e-9 * std::abs(d2) + 1e-12 ||
        outer <= kPieceLength) {
        out.push_back(f);
        return;
    }
    const int count = integerFrom<int>(std::ceil(outer / kPieceLength));
    auto outerAt = [&](int i) { return p0 + (static_cast<double>(i) / count) * (p1 - p0); };
    auto innerAt = [&](int i) { return p3 + (static_cast<double>(i) / count) * (p2 - p3); };
    for (int i = 0; i < count; ++i) {
        Facet piece = f;
        piece.points = {outerAt(i), outerAt(i + 1), innerAt(i + 1), innerAt(i)};
        out.push_back(piece);
    }
}

int64_t sampleFixed(double pixels, int samples) {
    // |pixels| <= 16383 and samples <= 16: below 2^34, exact in double.
    return integerFrom<int64_t>(std::floor(pixels * samples * kFixedOne + 0.5));
}

SampledFacet sampled(const Facet& f, int samples) {
    SampledFacet s{f.kind, {}, f.nx, f.ny, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        s.points[2 * i] = sampleFixed(f.points[i].x, samples);
        s.points[2 * i + 1] = sampleFixed(f.points[i].y, samples);
    }
    s.xMin = s.yMin = std::numeric_limits<int64_t>::max();
    s.xMax = s.yMax = std::numeric_limits<int64_t>::min();
    for (int i = 0; i < cornerCount(f); ++i) {
        // Whole samples, one more on each side for the library's rounding.
        const int64_t x = s.points[2 * i] >> 16, y = s.points[2 * i + 1] >> 16;
        s.xMin = std::min(s.xMin, x - 1);
        s.xMax = std::max(s.xMax, x + 1);
        s.yMin = std::min(s.yMin, y - 1);
        s.yMax = std::max(s.yMax, y + 1);
    }
    return s;
}

// The facets in picture samples.  Points are checked in pixels first, so
// that a shape out of range fails as it does for the one-sample map.
std::vector<SampledFacet> sampledFacets(const std::vector<Facet>& facets, int samples) {
    std::vector<Facet> pieces;
    for (const Facet& f : facets) {
        requireFixedFacetRange(f);
        if (samples == 1) {
            pieces.push_back(f);  // corners within +-16383 pixels fit every tile
        } else {
            appendPieces(f, samples, pieces);
        }
    }
    std::vector<SampledFacet> out;
    out.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (samples > 1 && span(facetBounds(pieces[i])) * samples > kMaxFacetSpan) {
            throw BandError("a facet of the band spans more than " +
                            std::to_string(static_cast<int>(kMaxFacetSpan)) + " samples at " +
                            std::to_string(samples) +
                            " samples per pixel; use fewer samples or a narrower band");
        }
        out.push_back(sampled(pieces[i], samples));
    }
    return out;
}

// Indices of the items whose rows [yMin, yMax] meet each strip of
// `stripRows` rows.
template <typename RowsOf>
std::vector<std::vector<uint32_t>> binByStrip(size_t count, int stripRows, int strips,
                                              RowsOf rowsOf) {
    std::vector<std::vector<uint32_t>> bins(static_cast<size_t>(strips));
    for (size_t i = 0; i < count; ++i) {
        const auto [yMin, yMax] = rowsOf(i);
        const int64_t first = yMin < 0 ? 0 : yMin / stripRows;
        const int64_t last = std::min<int64_t>(strips - 1, yMax / stripRows);
        for (int64_t k = first; k <= last; ++k) bins[static_cast<size_t>(k)].push_back(uint32_t(i));
    }
    return bins;
}

BevelFixed16 narrowed(int64_t fixed) {
    if (fixed < std::numeric_limits<int32_t>::min() ||
        fixed > std::numeric_limits<int32_t>::max()) {
        throw Error("a facet reaches beyond the range of 16.16 coordinates in its strip");
    }
    return static_cast<BevelFixed16>(fixed);
}

FixedFacet intoTile(const SampledFacet& s, int64_t originX, int64_t originY) {
    FixedFacet f{s.kind, {}, s.nx, s.ny};
    for (int i = 0; i < 4; ++i) {
        f.points[2 * i] = narrowed(s.points[2 * i] - originX * 65536);
        f.points[2 * i + 1] = narrowed(s.points[2 * i + 1] - originY * 65536);
    }
    return f;
}

// Sample rows [firstRow, firstRow + rows) of strip `strip` and sample
// columns [firstColumn, firstColumn + columns) of a tile's map, `stride`
// samples wide.
struct SampleWindow {
    size_t strip;
    int firstRow, rows, firstColumn, columns, stride;
    uint8_t* map;
};

// What marking a region writes: `flags` set in byte 2 of every sample
// inside, and the position word opened if `open`.  With `clear` every other
// sample of the window's rows becomes zero and the ones inside hold nothing
// else, so that each sample is written once.
struct Marking {
    uint8_t flags;
    bool open;
    bool clear;
};

// `count` samples set to the bytes of `sample`, a word at a time.
void fillSamples(uint8_t* at, int count, const uint8_t (&sample)[kBytesPerPixel]) {
    uint32_t word;
    std::memcpy(&word, sample, sizeof word);
    for (int i = 0; i < count; ++i) std::memcpy(at + static_cast<size_t>(i) * 4, &word, 4);
}

// The region in sample coordinates, its edges binned like the facets.
struct SampleMask {
    std::vector<spans::Edge> edges;
    std::vector<std::vector<uint32_t>> bins;
    FillRule rule;

    SampleMask(const Shape& region, int samples, int stripRows, int strips)
        : rule(region.fillRule) {
        Shape s = region;
        for (Contour& c : s.contours) {
            for (Point& p : c) p = static_cast<double>(samples) * p;
        }
        edges = spans::edgesOf(s);
        bins = binByStrip(edges.size(), stripRows, strips, [&](size_t i) {
            return std::pair<int64_t, int64_t>{integerFrom<int64_t>(std::floor(edges[i].top.y)),
                                               integerFrom<int64_t>(std::floor(edges[i].bottom.y))};
        });
    }

    // The samples of `window` inside the mask take `how`.
    void mark(const SampleWindow& window, Marking how) const {
        const int firstRow = window.firstRow, firstColumn = window.firstColumn;
        const int rows = window.rows, columns = window.columns, stride = window.stride;
        const uint8_t flags = how.flags;
        const bool open = how.open, clear = how.clear;
        std::vector<const spans::Edge*> active;
        for (uint32_t i : bins[window.strip]) active.push_back(&edges[i]);
        std::vector<spans::Crossing> scratch;
        const uint8_t word = open ? 0xFF : 0;
        const uint8_t written[kBytesPerPixel] = {word, word, flags, 0};
        for (int r = 0; r < rows; ++r) {
            uint8_t* row = window.map + static_cast<size_t>(r) * stride * kBytesPerPixel;
            int cleared = 0;  // samples before this one are written
            const auto clearTo = [&](int end) {
                if (clear && end > cleared) {
                    std::fill_n(row + static_cast<size_t>(cleared) * kBytesPerPixel,
                                static_cast<size_t>(end - cleared) * kBytesPerPixel, uint8_t{0});
                }
                cleared = std::max(cleared, end);
            };
            spans::filledSpans(
                active, firstRow + r + 0.5, rule, scratch, [&](double x0, double x1) {
                    const spans::Columns c =
                        spans::centresWithin(x0 - firstColumn, x1 - firstColumn, columns);
                    clearTo(c.first);
                    uint8_t* px = row + static_cast<size_t>(c.first) * kBytesPerPixel;
                    if (clear) {
                        fillSamples(px, c.end - c.first, written);
                    } else {
                        for (int i = c.first; i < c.end; ++i, px += kBytesPerPixel) {
                            if (open) px[0] = px[1] = 0xFF;
                            px[2] |= flags;
                        }
                    }
                    cleared = std::max(cleared, c.end);
                });
            clearTo(stride);
        }
    }
};

}  // namespace

namespace {

const uint8_t* sampleAt(const SampleTile& t, int sx, int sy) {
    return &t.map[(static_cast<size_t>(sy) * t.stride + sx) * kBytesPerPixel];
}

}  // namespace

uint16_t SampleTile::position(int sx, int sy) const { return positionOf(sampleAt(*this, sx, sy)); }
uint8_t SampleTile::intensity(int sx, int sy) const { return intensityOf(sampleAt(*this, sx, sy)); }
bool SampleTile::inside(int sx, int sy) const { return sampleAt(*this, sx, sy)[2] & kInsideFlag; }
bool SampleTile::open(int sx, int sy) const { return sampleAt(*this, sx, sy)[2] & kOpenFlag; }

struct SampledMap::Plan {
    int width, height, samples, style;
    Light light;
    int stripRows, tileColumns, strips, tilesAcross, bufferWidth, bufferHeight, sampleRows;
    std::vector<SampledFacet> all;
    std::vector<std::vector<uint32_t>> facetBins;
    SampleMask insideMask;
    std::optional<SampleMask> bandMask;
    std::optional<SampleMask> outlineMask;
    bool bandOutsideOutline;
    int workers, slots;
    // One buffer per tile in flight, left uninitialised: each tile's
    // prepare writes all of it, on the worker that first touches its pages.
    size_t bufferBytes;
    std::vector<LargeBytes> buffers;
    size_t done = 0;

    struct Place {
        int strip, firstRow, rows, firstColumn, columns;
        int64_t x0, y0;
    };

    Plan(const std::vector<Facet>& facets, const Shape& painted, const Shape* band,
         const Shape* outline, int w, int h, int s, int st, Light l, bool outsideOutline)
        : width(w),
          height(h),
          samples(s),
          style(st),
          light(l),
          stripRows(std::max(1, kStripSamples / s)),
          tileColumns(std::max(1, kTileSamples / s)),
          strips((h + stripRows - 1) / stripRows),
          tilesAcross((w + tileColumns - 1) / tileColumns),
          bufferWidth(std::min(w, tileColumns) * s),
          bufferHeight(stripRows * s),
          sampleRows(h * s),
          all(sampledFacets(facets, s)),
          facetBins(binByStrip(all.size(), bufferHeight, strips,
                               [&](size_t i) {
                                   return std::pair<int64_t, int64_t>{all[i].yMin, all[i].yMax};
                               })),
          insideMask(painted, s, bufferHeight, strips),
          bandOutsideOutline(outsideOutline && !band && outline) {
        if (band) bandMask.emplace(*band, s, bufferHeight, strips);
        if (outline) outlineMask.emplace(*outline, s, bufferHeight, strips);
        const bool large = int64_t{w} * h * s * s >= kThreadedSamples;
        workers = large ? std::min(hostThreads() - 1, kMaxWorkers) : 0;
        slots = workers > 0 ? workers + 2 : 1;
        bufferBytes = static_cast<size_t>(bufferWidth) * bufferHeight * kBytesPerPixel;
        for (int i = 0; i < slots; ++i) {
            buffers.emplace_back(bufferBytes);
        }
    }

    Place placeOf(int tile) const {
        Place p;
        p.strip = tile / tilesAcross;
        p.firstRow = p.strip * stripRows;
        p.rows = std::min(stripRows, height - p.firstRow);
        p.firstColumn = (tile % tilesAcross) * tileColumns;
        p.columns = std::min(tileColumns, width - p.firstColumn);
        p.x0 = int64_t{p.firstColumn} * samples;
        p.y0 = int64_t{p.firstRow} * samples;
        return p;
    }

    // The tile's map blank, with the region's flags.
    void prepare(int tile, int slot) {
        const Place p = placeOf(tile);
        uint8_t* map = buffers[static_cast<size_t>(slot)].get();
        const int rows = std::min(bufferHeight, sampleRows - static_cast<int>(p.y0));
        // Rows below the picture's last are blank.
        const size_t rowBytes = static_cast<size_t>(bufferWidth) * kBytesPerPixel;
        std::fill_n(map + rows * rowBytes, (bufferHeight - rows) * rowBytes, uint8_t{0});
        const SampleWindow window{static_cast<size_t>(p.strip),
                                  static_cast<int>(p.y0),
                                  rows,
                                  static_cast<int>(p.x0),
                                  p.columns * samples,
                                  bufferWidth,
                                  map};
        if (bandOutsideOutline) {
            insideMask.mark(window, {.flags = kInsideFlag, .open = false, .clear = true});
            outlineMask->mark(window, {.flags = kOutlineFlag, .open = false, .clear = false});
            openOutsideOutline(window);
            return;
        }
        if (bandMask) {
            insideMask.mark(window, {.flags = kInsideFlag, .open = false, .clear = true});
            bandMask->mark(window, {.flags = kOpenFlag, .open = true, .clear = false});
        } else {
            insideMask.mark(window,
                            {.flags = kInsideFlag | kOpenFlag, .open = true, .clear = true});
        }
        if (outlineMask) {
            outlineMask->mark(window, {.flags = kOutlineFlag, .open = false, .clear = false});
        }
    }

    // The samples inside the painted region and outside the outline open.
    static void openOutsideOutline(const SampleWindow& window) {
        for (int r = 0; r < window.rows; ++r) {
            uint8_t* px = window.map + static_cast<size_t>(r) * window.stride * kBytesPerPixel;
            for (int i = 0; i < window.columns; ++i, px += kBytesPerPixel) {
                if (px[2] != kInsideFlag) continue;
                px[0] = px[1] = 0xFF;
                px[2] |= kOpenFlag;
            }
        }
    }

    void drawTile(std::optional<LibraryTarget>& target, int tile, int slot) {
        const Place p = placeOf(tile);
        uint8_t* map = buffers[static_cast<size_t>(slot)].get();
        if (!target) {
            target.emplace(bufferWidth, bufferHeight, map, style, light);
        } else {
            target->bind(map);
        }
        const int64_t x1 = p.x0 + bufferWidth, y1 = p.y0 + bufferHeight;
        for (uint32_t i : facetBins[static_cast<size_t>(p.strip)]) {
            const SampledFacet& f = all[i];
            if (f.xMax < p.x0 || f.xMin >= x1 || f.yMax < p.y0 || f.yMin >= y1) continue;
            target->fill(intoTile(f, p.x0, p.y0));
        }
    }

    SampleTile tileAt(int tile, int slot) const {
        const Place p = placeOf(tile);
        return SampleTile{samples,
                          p.firstColumn,
                          p.columns,
                          p.firstRow,
                          p.rows,
                          bufferWidth,
                          buffers[static_cast<size_t>(slot)].get(),
                          outlineMask.has_value()};
    }
};

SampledMap::SampledMap(const std::vector<Facet>& facets, const Shape& painted, const Shape* band,
                       const Shape* outline, int width, int height, int samples, int style,
                       Light light, bool bandOutsideOutline) {
    if (samples < 1 || samples > kMaxSamples) {
        throw Error("samples per pixel must be 1 to " + std::to_string(kMaxSamples));
    }
    if (width < 1 || height < 1) throw Error("a sampled map needs at least one pixel");
    plan_ = std::make_unique<Plan>(facets, painted, band, outline, width, height, samples, style,
                                   light, bandOutsideOutline);
}

SampledMap::~SampledMap() = default;

int SampledMap::stripRows() const { return plan_->stripRows; }
int SampledMap::strips() const { return plan_->strips; }
size_t SampledMap::tiles() const { return static_cast<size_t>(plan_->strips) * plan_->tilesAcross; }

void SampledMap::draw(int firstStrip, int endStrip, const TileVisitor& visit,
                      const FacetProgress& progress) {
    Plan& plan = *plan_;
    firstStrip = std::clamp(firstStrip, 0, plan.strips);
    endStrip = std::clamp(endStrip, firstStrip, plan.strips);
    const int first = firstStrip * plan.tilesAcross;
    const int count = (endStrip - firstStrip) * plan.tilesAcross;
    // Slots follow the tile's number within this call.
    TileStages stages;
    stages.prepare = [&](int tile, int slot) { plan.prepare(first + tile, slot); };
    std::optional<LibraryTarget> target;
    const size_t total = tiles();
    stages.draw = [&](int tile, int slot) {
        plan.drawTile(target, first + tile, slot);
        if (progress) progress(++plan.done, total);
    };
    stages.visit = [&](int tile, int slot) { visit(plan.tileAt(first + tile, slot)); };
    runTilePipeline(count, plan.slots, plan.workers, stages);
}

void drawSampledMap(const std::vector<Facet>& facets, const Shape& painted, const Shape* band,
                    const Shape* outline, int width, int height, int samples, int style,
                    Light light, const TileVisitor& visit, const FacetProgress& progress) {
    if (samples < 1 || samples > kMaxSamples) {
        throw Error("samples per pixel must be 1 to " + std::to_string(kMaxSamples));
    }
    if (width < 1 || height < 1) return;
    SampledMap map(facets, painted, band, outline, width, height, samples, style, light);
    map.draw(0, map.strips(), visit, progress);
}

}  // namespace bevelhost
