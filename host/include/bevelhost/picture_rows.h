// A finished picture handed on row by row, top first, as strips finish, so
// that no one needs the whole picture in memory (a PNG encoder writes them
// as they come; the whole-picture calls collect them).
#pragma once

#include <cstdint>
#include <functional>

#include "bevelhost/image.h"

namespace bevelhost {

// `rows` rows of `width` RGBA pixels (not premultiplied), rows firstRow...
// of the picture, one after another without gaps.
struct PictureRows {
    int width = 0;
    int firstRow = 0;
    int rows = 0;
    const uint8_t* rgba = nullptr;
};

// Called with every row of a picture exactly once, in order, on the thread
// that draws it.
using PictureSink = std::function<void(const PictureRows&)>;

// Hands every pixel on as a factor x factor block (see enlarged()).
PictureSink enlargingSink(int factor, PictureSink next);

// Copies the rows into `picture`, which must have their size.
PictureSink collectingSink(Image& picture);

// The one-sample map's rows: position words and intensities, `width` of
// each a row.
struct MapRows {
    int width = 0;
    int firstRow = 0;
    int rows = 0;
    const uint16_t* positions = nullptr;
    const uint8_t* intensities = nullptr;
};
using MapSink = std::function<void(const MapRows&)>;

}  // namespace bevelhost
