/*
 * Turns a bevel map and its coverage into an RGBA picture. A ShadeTable first works out the colour
 * for each of the 256 intensities; ShadedPixels then averages the samples of each pixel through
 * that table, and finishPicture adds the alpha and fills in edge pixels that have no colour of
 * their own. Colour and antialiasing stay separate until that last step, so tiles must be added
 * before it runs. The remaining functions work on finished pictures: laying them over a
 * background, enlarging, pasting and painting a flat shape. Alpha is not premultiplied anywhere.
 */
#include "bevelhost/compose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/parallel.h"

namespace bevelhost {

namespace {

// Rounds to the nearest level; t must lie in 0 to 1 for the result to stay between the two ends.
// From 100 to 200 at 0.25 gives 125.
uint8_t mix(uint8_t from, double to, double t) {
    return integerFrom<uint8_t>(std::round(from + (to - from) * t));
}

// Both channels are scaled to 0 to 1, with a the lower layer. Overlay multiplies where a is dark
// and screens where it is light: a = 0.25, b = 0.5 gives 0.25, and a = 0.75, b = 0.5 gives 0.75.
double blendChannel(BlendMode mode, double a, double b) {
    switch (mode) {
        case BlendMode::Normal:
            return b;
        case BlendMode::Screen:
            return 1.0 - (1.0 - a) * (1.0 - b);
        case BlendMode::Multiply:
            return a * b;
        case BlendMode::Overlay:
            return a < 0.5 ? 2.0 * a * b : 1.0 - 2.0 * (1.0 - a) * (1.0 - b);
    }
    return b;
}

// The face laid under `layer` in `mode`, `amount` of the way (0 to 1).
Rgb toward(Rgb face, Rgb layer, BlendMode mode, double amount) {
    const auto channel = [&](uint8_t a, uint8_t b) {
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
    // Both layers are fully transparent, so there is no colour to divide out and `out` keeps its
    // bytes.
    if (outA == 0.0) return;
    for (int k = 0; k < 3; ++k) {
        // Dividing by outA undoes the weighting by alpha. White at alpha 128 over opaque black
        // gives 128 in each channel and alpha 255.
        out[k] = integerFrom<uint8_t>(std::round((top[k] * a + under[k] * ua * (1.0 - a)) / outA));
    }
    out[3] = integerFrom<uint8_t>(std::round(outA * 255.0));
}

// Fewer rows than this are not worth a thread.
constexpr int kRowsPerThread = 64;

// Row y of the finished picture: a pixel no sample of the band reached
// takes the colour of a neighbour that has one, else the face's.
void finishRow(const ShadedPixels& pixels, const Coverage& coverage, Rgb face, int y, Image& img) {
    const int w = pixels.width;
    const int h = pixels.height;
    for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        // The image starts zeroed, so uncovered pixels stay transparent black.
        if (coverage.alpha[i] == 0) continue;
        Rgb c = pixels.own[i] ? pixels.colour[i] : face;
        // Happens at edges where the shape touches a pixel without containing any of its samples.
        // Neighbours are tried row by row from the upper left, and reading `pixels` rather than
        // the image keeps the result independent of the order in which rows are finished.
        if (!pixels.own[i]) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const size_t j = static_cast<size_t>(ny) * w + nx;
                    if (pixels.own[j]) {
                        c = pixels.colour[j];
                        // Ends both loops, since 2 is past the limit of each.
                        dy = dx = 2;  // first neighbour with a colour wins
                    }
                }
            }
        }
        uint8_t* px = &img.rgba[i * 4];
        px[0] = c.r;
        px[1] = c.g;
        px[2] = c.b;
        // The face's own alpha makes the whole shape translucent.
        px[3] = face.a == 255
                    ? coverage.alpha[i]
                    : integerFrom<uint8_t>(std::round(coverage.alpha[i] * (face.a / 255.0)));
    }
}

}  // namespace

std::optional<BlendMode> parseBlendMode(std::string_view text) {
    if (text == "normal") return BlendMode::Normal;
    if (text == "screen") return BlendMode::Screen;
    if (text == "multiply") return BlendMode::Multiply;
    if (text == "overlay") return BlendMode::Overlay;
    return std::nullopt;
}

ShadeTable::ShadeTable(const Colours& c, uint8_t level, double depth) : face_(c.face) {
    for (int i = 0; i < 256; ++i) {
        // How far toward full light (+1) or full shade (-1) the intensity lies.
        double lift = 0.0;
        if (i >= level) {
            // At level 255 nothing is brighter than the face, and the guard avoids dividing by
            // zero. The other branch needs none: it is reached only when level is above 0.
            if (level < 255) lift = (i - level) / (255.0 - level);
        } else {
            lift = -(level - i) / static_cast<double>(level);
        }
        lift = std::clamp(lift * depth, -1.0, 1.0);
        lit_[static_cast<size_t>(i)] =
            lift >= 0.0 ? toward(c.face, c.highlight, c.highlightMode,
                                 lift * c.highlightOpacity * (c.highlight.a / 255.0))
                        : toward(c.face, c.shadow, c.shadowMode,
                                 -lift * c.shadowOpacity * (c.shadow.a / 255.0));
    }
}

ShadedPixels::ShadedPixels(int w, int h)
    : width(w), height(h), colour(static_cast<size_t>(w) * h), own(static_cast<size_t>(w) * h, 0) {}

// Each tile pixel is a block of s by s samples. The result replaces what the pixel held instead of
// adding to it, so all samples of a pixel must come in the same tile.
void ShadedPixels::add(const SampleTile& tile, const ShadeTable& shades) {
    const int s = tile.samples;
    for (int py = 0; py < tile.rows; ++py) {
        for (int px = 0; px < tile.columns; ++px) {
            uint32_t sum[3] = {0, 0, 0};
            uint32_t count = 0;
            for (int sy = py * s; sy < (py + 1) * s; ++sy) {
                for (int sx = px * s; sx < (px + 1) * s; ++sx) {
                    const size_t j = static_cast<size_t>(sy) * tile.stride + sx;
                    // Samples outside the shape are left out of the average, not counted as black;
                    // partial coverage shows in the alpha alone.
                    if (!tile.inside[j]) continue;
                    // A sample no facet has written shows the plain face, as does one that is not
                    // open.
                    const bool band = tile.open[j] && tile.position(sx, sy) != kUnwrittenPosition;
                    const Rgb c = band ? shades[tile.intensity(sx, sy)] : shades.face();
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                    ++count;
                }
            }
            if (count == 0) continue;
            const size_t i =
                static_cast<size_t>(tile.firstRow + py) * width + tile.firstColumn + px;
            const auto average = [&](uint32_t v) {
                // Adding half the count rounds to nearest: a sum of 7 over 2 samples gives 4.
                return static_cast<uint8_t>((v + count / 2) / count);
            };
            colour[i] = {average(sum[0]), average(sum[1]), average(sum[2])};
            own[i] = 1;
        }
    }
}

Image finishPicture(const ShadedPixels& pixels, const Coverage& coverage, Rgb face) {
    const int w = pixels.width;
    const int h = pixels.height;
    Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    // Threads can share the image because each row is written by one range only, and `pixels` and
    // `coverage` are just read.
    forEachRange(h, kRowsPerThread, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) finishRow(pixels, coverage, face, y, img);
    });
    return img;
}

Image composePicture(const BevelMap& map, const Coverage& coverage, const Colours& colours,
                     uint8_t faceLevel) {
    ShadedPixels pixels(map.width, map.height);
    // One sample per pixel. Passing `inside` twice makes every inside sample open, so only the
    // map's position separates band from face.
    pixels.add(SampleTile{1, 0, map.width, 0, map.height, map.width, map.bytes.data(),
                          coverage.inside.data(), coverage.inside.data()},
               ShadeTable(colours, faceLevel));
    return finishPicture(pixels, coverage, colours.face);
}

void layOver(Image& picture, const Background& background) {
    if (background.kind == Background::Kind::None) return;
    const Image& under = background.picture;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            uint8_t* d = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            uint8_t b[4] = {background.colour.r, background.colour.g, background.colour.b,
                            background.colour.a};
            if (background.kind == Background::Kind::Picture) {
                // The background repeats from the top left corner: with a width of 8, column 19
                // reads column 3. Its width and height must not be zero.
                const size_t j =
                    (static_cast<size_t>(y % under.height) * under.width + x % under.width) * 4;
                for (int k = 0; k < 4; ++k) b[k] = under.rgba[j + static_cast<size_t>(k)];
            }
            const uint8_t top[4] = {d[0], d[1], d[2], d[3]};
            over(top, d[3], b, d);
        }
    }
}

Image enlarged(const Image& picture, int factor) {
    // Testing the factor first keeps zero out of the divisions, and dividing the limit avoids
    // overflow in the products below. A factor of 3 allows sides up to 5461.
    if (factor < 1 || picture.width > 16384 / factor || picture.height > 16384 / factor) {
        throw Error("an enlarged picture may be at most 16384 pixels in each direction");
    }
    Image out{picture.width * factor, picture.height * factor, {}};
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const size_t from = (static_cast<size_t>(y / factor) * picture.width + x / factor) * 4;
            std::copy_n(&picture.rgba[from], 4,
                        &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4]);
        }
    }
    return out;
}

// Replaces pixels, alpha included, without blending. Parts that fall outside the canvas are
// clipped, so x0 and y0 may be negative.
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

// One index serves both buffers, so the canvas must have the coverage's width and height.
void paintFlat(Image& canvas, const Coverage& coverage, Rgb colour) {
    // The fourth byte is a filler: `over` takes the top alpha as its own argument, here the
    // coverage.
    const uint8_t top[4] = {colour.r, colour.g, colour.b, 0};
    for (size_t i = 0; i < coverage.alpha.size(); ++i) {
        if (coverage.alpha[i] == 0) continue;
        uint8_t* d = &canvas.rgba[i * 4];
        const uint8_t under[4] = {d[0], d[1], d[2], d[3]};
        over(top, coverage.alpha[i], under, d);
    }
}

}  // namespace bevelhost
