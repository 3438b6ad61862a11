/*
 * Provides sinks that take a picture in bands of rows: one enlarges each band and passes it on,
 * the other gathers bands into a whole picture.
 */
#include "bevelhost/picture_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace bevelhost {

PictureSink enlargingSink(int factor, PictureSink next) {
    if (factor == 1) return next;
    return [factor, next = std::move(next),
            row = std::vector<uint8_t>()](const PictureRows& in) mutable {
        // Checked before the width is multiplied; the 1 leaves the picture's full height unchecked
        // here.
        requireEnlargedSize(in.width, 1, factor);
        const int width = in.width * factor;
        row.resize(static_cast<size_t>(width) * 4 * factor);
        for (int r = 0; r < in.rows; ++r) {
            const uint8_t* from = in.rgba + static_cast<size_t>(r) * in.width * 4;
            for (int x = 0; x < width; ++x) {
                std::memcpy(&row[static_cast<size_t>(x) * 4],
                            from + static_cast<size_t>(x / factor) * 4, 4);
            }
            for (int k = 1; k < factor; ++k) {
                std::memcpy(&row[static_cast<size_t>(k) * width * 4], row.data(),
                            static_cast<size_t>(width) * 4);
            }
            // With factor 3, source row 5 goes out as rows 15 to 17. The buffer is overwritten for
            // the next source row, so next must be done with it on return.
            next({width, (in.firstRow + r) * factor, factor, row.data()});
        }
    };
}

PictureSink collectingSink(Image& picture) {
    // The picture is held by reference and not resized here: it must outlive the sink and already
    // have its full size.
    return [&picture](const PictureRows& in) {
        const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
        std::copy_n(in.rgba, rowBytes * in.rows,
                    picture.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * in.firstRow));
    };
}

}  // namespace bevelhost
