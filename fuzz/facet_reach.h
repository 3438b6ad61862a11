// The pixels a facet may change: the rows whose centres its corners span,
// and the columns its sides' x values can reach on those rows.  Worked out in
// 64 bits from the corners alone, independently of the library's code.
#pragma once

#include <algorithm>
#include <cstdint>

namespace bevel_fuzz {

struct PixelRange {
    int64_t columnBegin, columnEnd;  // half-open
    int64_t rowBegin, rowEnd;
    bool contains(int64_t column, int64_t row) const {
        return column >= columnBegin && column < columnEnd && row >= rowBegin && row < rowEnd;
    }
};

// floor(v / 65536 + 1/2) for a 64-bit Fixed16 value.
constexpr int64_t roundHalfUp(int64_t v) { return (v >> 16) + ((v >> 15) & 1); }

// A side covers the rows whose centre c has top.y < c <= bottom.y, and on
// each its x lies between the side's ends, since the per-row slope is the
// exact one truncated toward zero.  Only a side whose step does not fit in 31
// bits takes its whole run per row (slope = dx), and may cover two rows: its
// x can then reach one run beyond its far end.
inline void extendBySide(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t& lo, int64_t& hi) {
    const int64_t dx = bx - ax;
    const int64_t dy = by > ay ? by - ay : ay - by;
    int64_t runToFarEnd = dx;
    if (dy > 0) {
        const uint64_t magnitude = static_cast<uint64_t>(dx < 0 ? -dx : dx);
        if ((magnitude << 16) / static_cast<uint64_t>(dy) >= (uint64_t{1} << 31))
            runToFarEnd = 2 * dx;
    }
    // Measured from the top end, the one the slope is applied from.
    const int64_t topX = by > ay ? ax : bx;
    const int64_t run = by > ay ? runToFarEnd : -runToFarEnd;
    lo = std::min({lo, ax, bx, topX + run});
    hi = std::max({hi, ax, bx, topX + run});
}

inline PixelRange facetReach(const int32_t* coordinates, int corners) {
    int64_t xLo = INT64_MAX, xHi = INT64_MIN, yLo = INT64_MAX, yHi = INT64_MIN;
    for (int i = 0; i < corners; ++i) {
        const int j = (i + 1) % corners;
        extendBySide(coordinates[2 * i], coordinates[2 * i + 1], coordinates[2 * j],
                     coordinates[2 * j + 1], xLo, xHi);
        yLo = std::min<int64_t>(yLo, coordinates[2 * i + 1]);
        yHi = std::max<int64_t>(yHi, coordinates[2 * i + 1]);
    }
    return PixelRange{roundHalfUp(xLo), roundHalfUp(xHi), roundHalfUp(yLo), roundHalfUp(yHi)};
}

}  // namespace bevel_fuzz
