// A picture in the making: the shaded colours of its pixels, whole or a window of rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bevelhost/css_colour.h"
#include "draw/sampled_map.h"
#include "picture/shade_table.h"

namespace bevelhost {

// A picture in the making, whole or a window of rows: each pixel's colour
// is the average of the shaded colours of its samples inside the painted
// region; `own` marks the pixels that had such a sample.  A window keeps
// its rows in a ring of `capacity` rows (row y at y % capacity), so that
// rows join and leave without moving the others.
struct ShadedPixels {
    int width = 0;
    int height = 0;    // rows held
    int firstRow = 0;  // the picture row of the first row held
    int capacity = 0;  // rows of storage
    std::vector<Rgb> colour;
    std::vector<uint8_t> own;

    ShadedPixels(int w, int h, int first = 0);
    // Shades the tile's inside samples (those the band did not write, or
    // may not write, in the face colour) and averages them into its pixels,
    // which must lie among the rows held.
    void add(const SampleTile& tile, const ShadeTable& shades);

    int endRow() const { return firstRow + height; }
    size_t rowStart(int y) const {
        return static_cast<size_t>(y % capacity) * static_cast<size_t>(width);
    }
    size_t indexOf(int x, int y) const { return rowStart(y) + static_cast<size_t>(x); }
    // Room for `rows` rows (the rows held keep their contents).
    void reserveRows(int rows);
    // Rows [endRow(), endRow() + rows) join, without colours; rows before
    // `row` leave.  Neither moves the rows held unless the ring must grow.
    bool fits(int rows) const { return height + rows <= capacity; }
    void appendRows(int rows);
    void dropRowsBefore(int row);
};

}  // namespace bevelhost
