// A picture in the making: the shaded colours of its pixels, whole or a window of rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bevelhost/css_colour.h"
#include "common/large_buffer.h"
#include "draw/sampled_map.h"
#include "picture/shade_table.h"

namespace bevelhost {

// A picture in the making, whole or a window of rows: each pixel's colour
// is the average of the shaded colours of its samples inside the painted
// region inside the outline; `own` marks the pixels that had a sample in
// the painted region, and `outside` holds what the band shows of the light
// outside the outline, to be laid over the backdrop.  A window keeps
// its rows in a ring of `capacity` rows (row y at y % capacity), so that
// rows join and leave without moving the others.
struct ShadedPixels {
    int width = 0;
    int height = 0;    // rows held
    int firstRow = 0;  // the picture row of the first row held
    int capacity = 0;  // rows of storage
    LargeVector<Rgb> colour;
    LargeVector<uint8_t> own;

    // A pixel's band outside the outline: the share of its painted samples
    // that lie there, and the highlight's and the shadow's strength summed
    // over those samples, divided by all its painted samples (0 to 1).
    // All zero where the pixel lies inside the outline.
    // Kept in 1/65535, six bytes a pixel.
    struct Outside {
        uint16_t shareUnits = 0, highlightUnits = 0, shadowUnits = 0;

        static Outside of(double share, double highlight, double shadow);
        float share() const { return shareUnits / kUnits; }
        float highlight() const { return highlightUnits / kUnits; }
        float shadow() const { return shadowUnits / kUnits; }

      private:
        static constexpr float kUnits = 65535.0f;
    };
    // Kept only for pictures whose band reaches outside the outline
    // (keepsOutside); without them, such a band is shaded like the face.
    bool keepsOutside = false;
    LargeVector<Outside> outside;

    ShadedPixels(int w, int h, int first = 0, bool keepOutside = false);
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
