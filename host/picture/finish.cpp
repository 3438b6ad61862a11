#include "picture/finish.h"

#include <cmath>

#include "bevelhost/numbers.h"
#include "bevelhost/parallel.h"

namespace bevelhost {

namespace {

// Fewer rows than this are not worth a thread.
constexpr int kRowsPerThread = 64;

}  // namespace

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
    forEachRange(h, kRowsPerThread, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const size_t row = static_cast<size_t>(y) * w;
            finishRow(pixels, &coverage.alpha[row], face, y, h, &img.rgba[row * 4]);
        }
    });
    return img;
}

}  // namespace bevelhost
