#include "picture/finish.h"

#include <algorithm>
#include <cmath>

#include "bevelhost/numbers.h"
#include "bevelhost/parallel.h"
#include "picture/light_over.h"
#include "picture/shade_table.h"

namespace bevelhost {

namespace {

// Fewer rows than this are not worth a thread.
constexpr int kRowsPerThread = 64;

// The pixel whose colours (x, y) shows: itself if it has its own, else the
// first neighbour with its own; the picture's size if none has.
size_t shownPixel(const ShadedPixels& pixels, int x, int y, int h) {
    const size_t i = pixels.indexOf(x, y);
    if (pixels.own[i]) return i;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= pixels.width || ny >= h) continue;
            const size_t j = pixels.indexOf(nx, ny);
            if (pixels.own[j]) return j;
        }
    }
    return pixels.colour.size();
}

uint8_t unit(double v) { return integerFrom<uint8_t>(std::round(std::clamp(v, 0.0, 1.0) * 255.0)); }

// The samples of a pixel averaged in premultiplied terms: those inside the
// outline in colour `inside` (with its alpha), and those of the band outside it in
// the light laid over the background there.  Returns the share of the
// coverage that shows (0: nothing).
double withBackdropLight(Rgb inside, const ShadedPixels::Outside& o, const Colours& colours,
                         const Background& background, int x, int y, uint8_t* px) {
    const Premultiplied under = premultiplied(backgroundPixel(background, x, y));
    Premultiplied sum = scaled(premultiplied(inside), 1.0 - o.share());
    sum += lightOn(colours.highlight, colours.highlightMode, o.highlight(), under);
    sum += lightOn(colours.shadow, colours.shadowMode, o.shadow(), under);
    if (sum.a <= 0.0) return 0.0;
    px[0] = unit(sum.r / sum.a);
    px[1] = unit(sum.g / sum.a);
    px[2] = unit(sum.b / sum.a);
    return std::min(sum.a, 1.0);
}

}  // namespace

void finishRow(const ShadedPixels& pixels, const uint8_t* alpha, const Colours& colours,
               const Background& background, int y, int h, uint8_t* rgba) {
    const Rgb face = colours.face;
    const Rgb faceSample = faceAtFill(colours);
    for (int x = 0; x < pixels.width; ++x) {
        uint8_t* px = rgba + static_cast<size_t>(x) * 4;
        if (alpha[x] == 0) {
            px[0] = px[1] = px[2] = px[3] = 0;  // every byte written: no clearing before
            continue;
        }
        const size_t shown = shownPixel(pixels, x, y, h);
        const bool has = shown < pixels.colour.size();
        const Rgb c = has ? pixels.colour[shown] : faceSample;
        double share = c.a / 255.0;  // of the coverage that shows
        if (has && pixels.keepsOutside && pixels.outside[shown].shareUnits > 0) {
            share = withBackdropLight(c, pixels.outside[shown], colours, background, x, y, px);
        } else {
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
        }
        // The face colour's own alpha makes the whole shape translucent.
        px[3] = face.a == 255 && share == 1.0
                    ? alpha[x]
                    : integerFrom<uint8_t>(std::round(alpha[x] * share * (face.a / 255.0)));
    }
}

Image finishPicture(const ShadedPixels& pixels, const Coverage& coverage, const Colours& colours,
                    const Background& background) {
    const int w = pixels.width;
    const int h = pixels.height;
    Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    forEachRange(h, kRowsPerThread, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const size_t row = static_cast<size_t>(y) * w;
            finishRow(pixels, &coverage.alpha[row], colours, background, y, h, &img.rgba[row * 4]);
        }
    });
    return img;
}

}  // namespace bevelhost
