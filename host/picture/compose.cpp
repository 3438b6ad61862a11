/*
 * Shades a bevel map into a picture, with helpers to lay, enlarge and paste pictures. ShadeTable
 * works out the colour of each intensity once; ShadedPixels::add averages each pixel's samples
 * through that table and marks in `own` the pixels that got a colour; finishRow joins those
 * colours with the coverage as alpha. composePicture runs these steps in that order for a map with
 * one sample per pixel. ShadedPixels can also hold a moving window of rows, which appendRows
 * extends and dropRowsBefore shortens.
 */
#include "bevelhost/compose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/parallel.h"

namespace bevelhost {

namespace {

// With t from 0 to 1 the result lies between `from` and `to`, so it fits a byte if both do.
uint8_t mix(uint8_t from, double to, double t) {
    return integerFrom<uint8_t>(std::round(from + (to - from) * t));
}

double blendChannel(BlendMode mode, double a, double b) {
    switch (mode) {
        case BlendMode::Normal:
            return b;
        case BlendMode::Screen:
            return 1.0 - (1.0 - a) * (1.0 - b);
        case BlendMode::Multiply:
            return a * b;
        case BlendMode::Overlay:
            // `a` is the face and `b` the layer. A layer of 0.5 leaves the face alone on both
            // branches: a = 0.25 gives 2 * 0.25 * 0.5 = 0.25, and a = 0.75 gives 1 - 2 * 0.25 *
            // 0.5 = 0.75.
            return a < 0.5 ? 2.0 * a * b : 1.0 - 2.0 * (1.0 - a) * (1.0 - b);
    }
    return b;
}

// The face laid under `layer` in `mode`, `amount` of the way (0 to 1).
Rgb toward(Rgb face, Rgb layer, BlendMode mode, double amount) {
    const auto channel = [&](uint8_t a, uint8_t b) {
        // The target stays a double, so that mix rounds just once.
        const double target =
            mode == BlendMode::Normal ? b : 255.0 * blendChannel(mode, a / 255.0, b / 255.0);
        return mix(a, target, amount);
    };
    return {channel(face.r, layer.r), channel(face.g, layer.g), channel(face.b, layer.b)};
}

// `top` with alpha `topAlpha` over `under` (RGBA, not premultiplied).
void over(const uint8_t* top, uint8_t topAlpha, const uint8_t* under, uint8_t* out) {
    const double a = topAlpha / 255.0;
    const double ua = under[3] / 255.0;
    const double outA = a + ua * (1.0 - a);
    // With both layers transparent there is no colour to divide out, and `out` keeps its bytes.
    if (outA == 0.0) return;
    for (int k = 0; k < 3; ++k) {
        out[k] = integerFrom<uint8_t>(std::round((top[k] * a + under[k] * ua * (1.0 - a)) / outA));
    }
    out[3] = integerFrom<uint8_t>(std::round(outA * 255.0));
}

// Fewer rows than this are not worth a thread.
constexpr int kRowsPerThread = 64;

}  // namespace

std::optional<BlendMode> parseBlendMode(std::string_view text) {
    if (text == "normal") return BlendMode::Normal;
    if (text == "screen") return BlendMode::Screen;
    if (text == "multiply") return BlendMode::Multiply;
    if (text == "overlay") return BlendMode::Overlay;
    return std::nullopt;
}

// Intensities from `level` up blend the face toward the highlight, those below toward the shadow.
// With level 155 and depth 1, intensity 205 gives a lift of 50 / 100 = 0.5, so half the
// highlight's opacity is applied. The level itself has lift 0 and shows the plain face.
ShadeTable::ShadeTable(const Colours& c, uint8_t level, double depth) : face_(c.face) {
    for (int i = 0; i < 256; ++i) {
        // How far toward full light (+1) or full shade (-1) the intensity lies.
        double lift = 0.0;
        if (i >= level) {
            // At level 255 there is no room above and the lift stays 0, which avoids dividing by
            // zero. Level 0 is no danger to the other branch, as no intensity lies below it.
            if (level < 255) lift = (i - level) / (255.0 - level);
        } else {
            lift = -(level - i) / static_cast<double>(level);
        }
        // A depth above 1 makes the colours reach full light or shade earlier; the clamp keeps the
        // blend amount from growing past the opacity.
        lift = std::clamp(lift * depth, -1.0, 1.0);
        lit_[static_cast<size_t>(i)] =
            lift >= 0.0 ? toward(c.face, c.highlight, c.highlightMode,
                                 lift * c.highlightOpacity * (c.highlight.a / 255.0))
                        : toward(c.face, c.shadow, c.shadowMode,
                                 -lift * c.shadowOpacity * (c.shadow.a / 255.0));
    }
    // Red, green, blue and a count of 1 each take 16 bits of one word, so a single addition sums
    // all four. Samples outside the shape use 0 and add neither colour nor count.
    const auto lanesOf = [](Rgb c) {
        return uint64_t{c.r} | uint64_t{c.g} << 16 | uint64_t{c.b} << 32 | uint64_t{1} << 48;
    };
    for (size_t i = 0; i < 256; ++i) lanes_[i] = lanesOf(lit_[i]);
    lanes_[kFaceSample] = lanesOf(face_);
    lanes_[kNoSample] = 0;
}

ShadedPixels::ShadedPixels(int w, int h, int first)
    : width(w),
      height(h),
      firstRow(first),
      capacity(h),
      colour(static_cast<size_t>(w) * h),
      own(static_cast<size_t>(w) * h, 0) {}

// Copies the held rows into a larger buffer. Each object is asked for its own rowStart, as the
// place of a row may differ between the two.
void ShadedPixels::reserveRows(int rows) {
    if (rows <= capacity) return;
    ShadedPixels grown(width, rows, firstRow);
    grown.height = height;
    for (int y = firstRow; y < endRow(); ++y) {
        std::copy_n(&colour[rowStart(y)], width, &grown.colour[grown.rowStart(y)]);
        std::copy_n(&own[rowStart(y)], width, &grown.own[grown.rowStart(y)]);
    }
    *this = std::move(grown);
}

void ShadedPixels::appendRows(int rows) {
    if (rows <= 0) return;
    // At least doubling the capacity keeps repeated small appends from copying the rows each time:
    // 64 full rows plus 8 more grow to 128, not 72.
    if (!fits(rows)) reserveRows(std::max(height + rows, 2 * capacity));
    for (int y = endRow(); y < endRow() + rows; ++y) {
        // The storage may hold marks of dropped rows. The old colours can stay, since finishRow
        // reads a colour only where `own` is set.
        std::fill_n(&own[rowStart(y)], width, uint8_t{0});
    }
    height += rows;
}

void ShadedPixels::dropRowsBefore(int row) {
    // Moves no pixels. With rows 10 to 14 held, row 12 drops two and leaves three; a row before
    // the window drops nothing, one past its end drops everything held.
    const int gone = std::clamp(row - firstRow, 0, height);
    firstRow += gone;
    height -= gone;
}

namespace {

// What a sample shows: its intensity where the band wrote it, the face
// where it lies in the painted region otherwise, nothing outside.
int sampleKey(const uint8_t* sample) {
    const uint8_t flags = sample[2];
    if (!(flags & kInsideFlag)) return ShadeTable::kNoSample;
    // An inside sample that the band never wrote has no valid intensity in byte 3, so it must show
    // the face instead.
    const bool band = (flags & kOpenFlag) && positionOf(sample) != kUnwrittenPosition;
    return band ? sample[3] : ShadeTable::kFaceSample;
}

uint32_t wordAt(const uint8_t* sample) {
    uint32_t word;
    std::memcpy(&word, sample, sizeof word);
    return word;
}

// Whether every sample of a pixel holds the same bytes, as they do inside
// the face and outside the shape: then the pixel shows that one sample.
bool uniform(const uint8_t* block, int samples, size_t stride) {
    const uint32_t first = wordAt(block);
    for (int sy = 0; sy < samples; ++sy, block += stride) {
        for (int sx = 0; sx < samples; ++sx) {
            if (wordAt(block + sx * 4) != first) return false;
        }
    }
    return true;
}

}  // namespace

// Each pixel covers a block of `samples` by `samples` entries in the tile. Pixels without a sample
// inside the shape keep their colour and mark, so a tile adds to what is there.
void ShadedPixels::add(const SampleTile& tile, const ShadeTable& shades) {
    const int s = tile.samples;
    const size_t stride = static_cast<size_t>(tile.stride) * 4;
    for (int py = 0; py < tile.rows; ++py) {
        const uint8_t* rowSamples = tile.map + static_cast<size_t>(py) * s * stride;
        const size_t first = indexOf(tile.firstColumn, tile.firstRow + py);
        Rgb* out = colour.data() + first;
        uint8_t* mine = own.data() + first;
        for (int px = 0; px < tile.columns; ++px) {
            const uint8_t* block = rowSamples + static_cast<size_t>(px) * s * 4;
            // A shortcut with the same result as the sum below: the average of equal colours is
            // that colour.
            if (uniform(block, s, stride)) {
                const int key = sampleKey(block);
                if (key == ShadeTable::kNoSample) continue;
                out[px] = key == ShadeTable::kFaceSample ? shades.face() : shades[uint8_t(key)];
                mine[px] = 1;
                continue;
            }
            // At most 16 x 16 samples of at most 255: no lane overflows.
            uint64_t sum = 0;
            for (int sy = 0; sy < s; ++sy, block += stride) {
                for (int sx = 0; sx < s; ++sx) sum += shades.lanes(sampleKey(block + sx * 4));
            }
            // The top lane counts the samples inside the shape. Dividing by it, not by the block
            // size, keeps an edge pixel at full colour; the partial cover is left to the alpha.
            const auto count = static_cast<uint32_t>(sum >> 48);
            if (count == 0) continue;
            const auto average = [&](int lane) {
                const auto v = static_cast<uint32_t>((sum >> (16 * lane)) & 0xFFFF);
                // Half the count is added to round to nearest: a sum of 10 over 4 samples gives
                // (10 + 2) / 4 = 3.
                return static_cast<uint8_t>((v + count / 2) / count);
            };
            out[px] = {average(0), average(1), average(2)};
            mine[px] = 1;
        }
    }
}

// A covered pixel without its own colour borrows one from the eight around it, searched from the
// row above, left to right, and falls back to the face. So `pixels` must hold rows y - 1 to y + 1
// as far as the picture has them. Where `alpha` is 0, `rgba` is left as it is.
void finishRow(const ShadedPixels& pixels, const uint8_t* alpha, Rgb face, int y, int h,
               uint8_t* rgba) {
    const int w = pixels.width;
    const size_t row = pixels.rowStart(y);
    for (int x = 0; x < w; ++x) {
        if (alpha[x] == 0) continue;
        const size_t i = row + static_cast<size_t>(x);
        Rgb c = pixels.own[i] ? pixels.colour[i] : face;
        if (!pixels.own[i]) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const size_t j = pixels.indexOf(nx, ny);
                    if (pixels.own[j]) {
                        c = pixels.colour[j];
                        dy = dx = 2;  // first neighbour with a colour wins
                    }
                }
            }
        }
        uint8_t* px = rgba + static_cast<size_t>(x) * 4;
        px[0] = c.r;
        px[1] = c.g;
        px[2] = c.b;
        // The face's own alpha makes the whole shape translucent.
        px[3] = face.a == 255 ? alpha[x]
                              : integerFrom<uint8_t>(std::round(alpha[x] * (face.a / 255.0)));
    }
}

Image finishPicture(const ShadedPixels& pixels, const Coverage& coverage, Rgb face) {
    const int w = pixels.width;
    const int h = pixels.height;
    Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    // Each range writes just its own rows of the image. Neighbour rows of another range are read
    // from `pixels`, which does not change here.
    forEachRange(h, kRowsPerThread, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const size_t row = static_cast<size_t>(y) * w;
            finishRow(pixels, &coverage.alpha[row], face, y, h, &img.rgba[row * 4]);
        }
    });
    return img;
}

Image composePicture(const BevelMap& map, const Coverage& coverage, const Colours& colours,
                     uint8_t faceLevel) {
    ShadedPixels pixels(map.width, map.height);
    // The map's byte 2 is the library's to ignore: the copy carries the
    // coverage's flags there.
    std::vector<uint8_t> flagged = map.bytes;
    for (size_t i = 0; i < coverage.inside.size(); ++i) {
        flagged[i * 4 + 2] = coverage.inside[i] ? kInsideFlag | kOpenFlag : 0;
    }
    // The whole map goes in as a single tile. It points into `flagged`, which must therefore live
    // until add returns.
    pixels.add(SampleTile{1, 0, map.width, 0, map.height, map.width, flagged.data()},
               ShadeTable(colours, faceLevel));
    return finishPicture(pixels, coverage, colours.face);
}

void layOverRows(uint8_t* rgba, int width, int firstRow, int rows, const Background& background) {
    if (background.kind == Background::Kind::None) return;
    const Image& under = background.picture;
    for (int r = 0; r < rows; ++r) {
        // Counting from the top of the picture lets a background picture continue across strips: a
        // strip with firstRow 64 starts at background row 64, wrapped at its height.
        const int y = firstRow + r;
        for (int x = 0; x < width; ++x) {
            uint8_t* d = rgba + (static_cast<size_t>(r) * width + x) * 4;
            uint8_t b[4] = {background.colour.r, background.colour.g, background.colour.b,
                            background.colour.a};
            if (background.kind == Background::Kind::Picture) {
                const size_t j =
                    (static_cast<size_t>(y % under.height) * under.width + x % under.width) * 4;
                for (int k = 0; k < 4; ++k) b[k] = under.rgba[j + static_cast<size_t>(k)];
            }
            const uint8_t top[4] = {d[0], d[1], d[2], d[3]};
            over(top, d[3], b, d);
        }
    }
}

void layOver(Image& picture, const Background& background) {
    layOverRows(picture.rgba.data(), picture.width, 0, picture.height, background);
}

void requireEnlargedSize(int width, int height, int factor) {
    // Dividing the limit avoids overflow in width * factor, and the test for factor < 1 comes
    // first so that 0 never divides. Factor 3 allows 16384 / 3 = 5461 pixels, enlarged to 16383.
    if (factor < 1 || width > 16384 / factor || height > 16384 / factor) {
        throw Error("an enlarged picture may be at most 16384 pixels in each direction");
    }
}

Image enlarged(const Image& picture, int factor) {
    requireEnlargedSize(picture.width, picture.height, factor);
    Image out{picture.width * factor, picture.height * factor, {}};
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Integer division repeats each source pixel as a square: at factor 3, columns 0 to 2
            // read column 0. Nothing is smoothed.
            const size_t from = (static_cast<size_t>(y / factor) * picture.width + x / factor) * 4;
            std::copy_n(&picture.rgba[from], 4,
                        &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4]);
        }
    }
    return out;
}

// Replaces the canvas pixels, alpha included, without blending. What falls off the canvas is
// skipped: x0 = -2 loses the part's first two columns.
void paste(Image& canvas, const Image& part, int x0, int y0) {
    for (int y = 0; y < part.height; ++y) {
        const int cy = y0 + y;
        if (cy < 0 || cy >= canvas.height) continue;
        for (int x = 0; x < part.width; ++x) {
            const int cx = x0 + x;
            if (cx < 0 || cx >= canvas.width) continue;
            const uint8_t* s = &part.rgba[(static_cast<size_t>(y) * part.width + x) * 4];
            uint8_t* d = &canvas.rgba[(static_cast<size_t>(cy) * canvas.width + cx) * 4];
            for (int k = 0; k < 4; ++k) d[k] = s[k];
        }
    }
}

// The coverage alone decides how strongly the colour shows. Both are walked with one index, so the
// canvas must have the coverage's dimensions.
void paintFlat(Image& canvas, const Coverage& coverage, Rgb colour) {
    const uint8_t top[4] = {colour.r, colour.g, colour.b, 0};
    for (size_t i = 0; i < coverage.alpha.size(); ++i) {
        if (coverage.alpha[i] == 0) continue;
        uint8_t* d = &canvas.rgba[i * 4];
        const uint8_t under[4] = {d[0], d[1], d[2], d[3]};
        over(top, coverage.alpha[i], under, d);
    }
}

}  // namespace bevelhost
