/*
 * Works on whole pictures held as four bytes a pixel, row after row without padding. Enlarging
 * checks the size first, so an oversized result is refused before its buffer is allocated; pasting
 * writes into a canvas that already exists.
 */
#include "bevelhost/image.h"

#include <algorithm>
#include <string>

#include "bevelhost/error.h"
#include "bevelhost/work_limits.h"

namespace bevelhost {

void requireEnlargedSize(int width, int height, int factor) {
    // Dividing the limit avoids the int overflow that multiplying the size could cause, and
    // testing factor first keeps zero out of the division.
    if (factor < 1 || width > kMaxCanvasSide / factor || height > kMaxCanvasSide / factor) {
        throw Error("an enlarged picture may be at most " + std::to_string(kMaxCanvasSide) +
                    " pixels in each direction");
    }
}

Image enlarged(const Image& picture, int factor) {
    requireEnlargedSize(picture.width, picture.height, factor);
    Image out{picture.width * factor, picture.height * factor, {}};
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Integer division repeats the source pixels: with factor 3, output columns 3 to 5 all
            // read source column 1.
            const size_t from = (static_cast<size_t>(y / factor) * picture.width + x / factor) * 4;
            std::copy_n(&picture.rgba[from], 4,
                        &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4]);
        }
    }
    return out;
}

void paste(Image& canvas, const Image& part, int x0, int y0) {
    for (int y = 0; y < part.height; ++y) {
        const int cy = y0 + y;
        // Rows off the canvas are skipped, so y0 may be negative: at -2 the part's rows 0 and 1
        // are dropped.
        if (cy < 0 || cy >= canvas.height) continue;
        for (int x = 0; x < part.width; ++x) {
            const int cx = x0 + x;
            if (cx < 0 || cx >= canvas.width) continue;
            const uint8_t* s = &part.rgba[(static_cast<size_t>(y) * part.width + x) * 4];
            uint8_t* d = &canvas.rgba[(static_cast<size_t>(cy) * canvas.width + cx) * 4];
            // Alpha is copied with the colour, so a transparent pixel replaces what was there.
            for (int k = 0; k < 4; ++k) d[k] = s[k];
        }
    }
}

}  // namespace bevelhost
