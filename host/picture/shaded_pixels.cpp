#include "picture/shaded_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "bevelhost/numbers.h"

namespace bevelhost {

namespace {

bool bandWritten(const uint8_t* sample) {
    return (sample[2] & kOpenFlag) && positionOf(sample) != kUnwrittenPosition;
}

// What a sample shows: its intensity where the band wrote it, the face
// where it lies in the painted region otherwise, nothing outside.
int sampleKey(const uint8_t* sample) {
    if (!(sample[2] & kInsideFlag)) return ShadeTable::kNoSample;
    return bandWritten(sample) ? sample[3] : ShadeTable::kFaceSample;
}

// Whether a sample lies in the painted region but outside the outline.
bool outsideOutline(const uint8_t* sample, bool marked) {
    return marked && (sample[2] & (kInsideFlag | kOutlineFlag)) == kInsideFlag;
}

// The light of the samples outside the outline, summed.
struct OutsideSums {
    uint32_t samples = 0, highlight = 0, shadow = 0;

    void add(const uint8_t* sample, const ShadeTable& shades) {
        ++samples;
        if (!bandWritten(sample)) return;  // at the face level: nothing shows
        highlight += shades.highlightStrength(sample[3]);
        shadow += shades.shadowStrength(sample[3]);
    }

    // Over `painted` samples in all.
    ShadedPixels::Outside share(uint32_t painted) const {
        const double one = static_cast<double>(ShadeTable::kStrengthOne) * painted;
        return ShadedPixels::Outside::of(static_cast<double>(samples) / painted, highlight / one,
                                         shadow / one);
    }
};

// The colours of a pixel's samples inside the outline, weighted by their
// alphas (so that a clear sample lends no colour), and their alphas: for
// tables that are not opaque.  At most 16 x 16 samples of at most
// 255 x 255: no sum overflows.
struct AlphaSums {
    uint32_t samples = 0, r = 0, g = 0, b = 0, alpha = 0;

    void add(const Rgb& c) {
        ++samples;
        r += uint32_t{c.r} * c.a;
        g += uint32_t{c.g} * c.a;
        b += uint32_t{c.b} * c.a;
        alpha += c.a;
    }

    // The straight colour and the mean alpha; samples > 0.
    Rgb average() const {
        const auto colour = [&](uint32_t v) {
            return alpha ? static_cast<uint8_t>((v + alpha / 2) / alpha) : uint8_t{0};
        };
        return {colour(r), colour(g), colour(b),
                static_cast<uint8_t>((alpha + samples / 2) / samples)};
    }
};

uint32_t wordAt(const uint8_t* sample) {
    uint32_t word;
    std::memcpy(&word, sample, sizeof word);
    return word;
}

// Four sample words side by side: GCC's and Clang's vectors, SSE2 on x86-64.
using Lanes = uint32_t __attribute__((vector_size(16)));

Lanes lanesAt(const uint8_t* at) {
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// Where the sample rows of one pixel row differ: for each sample column,
// the bits in which any of its `samples` rows differs from the first.  One
// pass over whole rows, four samples at a time.
void rowDifferences(const uint8_t* rows, int samples, size_t stride, size_t words,
                    uint32_t* differ) {
    std::fill_n(differ, words, 0u);
    const size_t whole = words / 4 * 4;
    // Row after row, so that each is read from start to end.
    for (int sy = 1; sy < samples; ++sy) {
        const uint8_t* row = rows + static_cast<size_t>(sy) * stride;
        for (size_t k = 0; k < whole; k += 4) {
            Lanes bits;
            std::memcpy(&bits, differ + k, sizeof bits);
            bits |= lanesAt(row + k * 4) ^ lanesAt(rows + k * 4);
            std::memcpy(differ + k, &bits, sizeof bits);
        }
        for (size_t k = whole; k < words; ++k) {
            differ[k] |= wordAt(row + k * 4) ^ wordAt(rows + k * 4);
        }
    }
}

// Whether every sample of a pixel holds the same bytes, as they do inside
// the face and outside the shape (then the pixel shows that one sample):
// its first row's samples agree and no row differs from the first.
bool uniform(const uint8_t* firstRow, const uint32_t* differ, int samples) {
    const uint32_t first = wordAt(firstRow);
    uint32_t bits = 0;
    for (int sx = 0; sx < samples; ++sx) bits |= differ[sx] | (wordAt(firstRow + sx * 4) ^ first);
    return bits == 0;
}

// Every sample of a pixel's block: those outside the outline summed into
// `beyond`, the others handed to `inside`.
template <typename Inside>
void walkSamples(const uint8_t* block, int s, size_t stride, bool marked, const ShadeTable& shades,
                 OutsideSums& beyond, Inside&& inside) {
    for (int sy = 0; sy < s; ++sy, block += stride) {
        for (int sx = 0; sx < s; ++sx) {
            const uint8_t* sample = block + sx * 4;
            if (outsideOutline(sample, marked)) {
                beyond.add(sample, shades);
            } else {
                inside(sample);
            }
        }
    }
}

// Whether the pixel shows anything of its `inside` samples and the ones
// beyond the outline; if so it is the shape's, with the light beyond kept.
bool ownsPixel(uint32_t inside, const OutsideSums& beyond, uint8_t& mine,
               ShadedPixels::Outside* light) {
    if (inside + beyond.samples == 0) return false;
    mine = 1;
    if (light) {
        *light = beyond.samples ? beyond.share(inside + beyond.samples) : ShadedPixels::Outside{};
    }
    return true;
}

// A pixel of differing samples of an opaque table: their colours summed in
// lanes.
void averageOpaque(const uint8_t* block, int s, size_t stride, const ShadeTable& shades,
                   bool marked, Rgb& out, uint8_t& mine, ShadedPixels::Outside* light) {
    // At most 16 x 16 samples of at most 255: no lane overflows.
    uint64_t sum = 0;
    OutsideSums beyond;
    walkSamples(block, s, stride, marked, shades, beyond,
                [&](const uint8_t* sample) { sum += shades.lanes(sampleKey(sample)); });
    const auto count = static_cast<uint32_t>(sum >> 48);
    if (!ownsPixel(count, beyond, mine, light)) return;
    if (count == 0) {
        out = shades.face();
        return;
    }
    const auto average = [&](int lane) {
        const auto v = static_cast<uint32_t>((sum >> (16 * lane)) & 0xFFFF);
        return static_cast<uint8_t>((v + count / 2) / count);
    };
    out = {average(0), average(1), average(2)};
}

// The same for a table that is not opaque (a translucent face): the
// samples averaged by their alphas.
void averageWithAlpha(const uint8_t* block, int s, size_t stride, const ShadeTable& shades,
                      bool marked, Rgb& out, uint8_t& mine, ShadedPixels::Outside* light) {
    AlphaSums inside;
    OutsideSums beyond;
    walkSamples(block, s, stride, marked, shades, beyond, [&](const uint8_t* sample) {
        if (const Rgb* c = shades.sample(sampleKey(sample))) inside.add(*c);
    });
    if (!ownsPixel(inside.samples, beyond, mine, light)) return;
    out = inside.samples ? inside.average() : shades.face();
}

}  // namespace

ShadedPixels::Outside ShadedPixels::Outside::of(double share, double highlight, double shadow) {
    const auto units = [](double v) {
        return integerFrom<uint16_t>(std::round(std::clamp(v, 0.0, 1.0) * 65535.0));
    };
    return {units(share), units(highlight), units(shadow)};
}

ShadedPixels::ShadedPixels(int w, int h, int first, bool keepOutside)
    : width(w),
      height(h),
      firstRow(first),
      capacity(h),
      colour(static_cast<size_t>(w) * h),
      own(static_cast<size_t>(w) * h, 0),
      keepsOutside(keepOutside),
      outside(keepOutside ? static_cast<size_t>(w) * h : 0) {}

void ShadedPixels::reserveRows(int rows) {
    if (rows <= capacity) return;
    ShadedPixels grown(width, rows, firstRow, keepsOutside);
    grown.height = height;
    for (int y = firstRow; y < endRow(); ++y) {
        std::copy_n(&colour[rowStart(y)], width, &grown.colour[grown.rowStart(y)]);
        std::copy_n(&own[rowStart(y)], width, &grown.own[grown.rowStart(y)]);
        if (keepsOutside) {
            std::copy_n(&outside[rowStart(y)], width, &grown.outside[grown.rowStart(y)]);
        }
    }
    *this = std::move(grown);
}

void ShadedPixels::appendRows(int rows) {
    if (rows <= 0) return;
    if (!fits(rows)) reserveRows(std::max(height + rows, 2 * capacity));
    for (int y = endRow(); y < endRow() + rows; ++y) {
        std::fill_n(&own[rowStart(y)], width, uint8_t{0});
    }
    height += rows;
}

void ShadedPixels::dropRowsBefore(int row) {
    const int gone = std::clamp(row - firstRow, 0, height);
    firstRow += gone;
    height -= gone;
}

void ShadedPixels::add(const SampleTile& tile, const ShadeTable& shades) {
    const int s = tile.samples;
    const size_t stride = static_cast<size_t>(tile.stride) * 4;
    const bool marked = tile.outlineMarked && keepsOutside;
    const size_t words = static_cast<size_t>(tile.columns) * s;
    // Each thread's own scratch: tiles are added on several at once.
    thread_local std::vector<uint32_t> differ;
    differ.resize(std::max(differ.size(), words));
    for (int py = 0; py < tile.rows; ++py) {
        const uint8_t* rowSamples = tile.map + static_cast<size_t>(py) * s * stride;
        rowDifferences(rowSamples, s, stride, words, differ.data());
        const size_t first = indexOf(tile.firstColumn, tile.firstRow + py);
        Rgb* out = colour.data() + first;
        uint8_t* mine = own.data() + first;
        Outside* light = keepsOutside ? outside.data() + first : nullptr;
        for (int px = 0; px < tile.columns; ++px) {
            const uint8_t* block = rowSamples + static_cast<size_t>(px) * s * 4;
            if (uniform(block, differ.data() + static_cast<size_t>(px) * s, s)) {
                const int key = sampleKey(block);
                if (key == ShadeTable::kNoSample) continue;
                mine[px] = 1;
                if (outsideOutline(block, marked)) {
                    OutsideSums one;
                    one.add(block, shades);
                    out[px] = shades.face();
                    light[px] = one.share(1);
                    continue;
                }
                out[px] = key == ShadeTable::kFaceSample ? shades.face() : shades[uint8_t(key)];
                if (light) light[px] = {};
                continue;
            }
            if (shades.opaque()) {
                averageOpaque(block, s, stride, shades, marked, out[px], mine[px],
                              light ? &light[px] : nullptr);
            } else {
                averageWithAlpha(block, s, stride, shades, marked, out[px], mine[px],
                                 light ? &light[px] : nullptr);
            }
        }
    }
}

}  // namespace bevelhost
