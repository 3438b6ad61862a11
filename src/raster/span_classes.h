// Splitting a span into runs of one position class.
//
// Along a span the position moves by stepX per pixel.  Unless that walk wraps
// around the 64-bit range, the positions are monotonic, so the classes come in
// at most three runs: outer, inside, inner when stepX >= 0, and the reverse
// order when stepX < 0.  Each run can then be written by a loop that knows its
// class.
#pragma once

#include <cstdint>

#include "common/position32.h"

namespace bevel {

struct SpanClassRuns {
    int32_t outer, inside, inner;  // pixel counts; the order follows stepX's sign
};

// The position of the last of n pixels (n >= 1) at pos, pos + stepX, ...;
// false when the walk wraps around the 64-bit range on the way, and then the
// span must go pixel by pixel.
inline bool lastPositionOfWalk(Position32 pos, Position32 stepX, int32_t n, Position32& last) {
    Position32 offset;
    return !__builtin_mul_overflow(int64_t{n - 1}, stepX, &offset) &&
           !__builtin_add_overflow(pos, offset, &last);
}

namespace detail {

// Pixels i in [0, n) with pos + i stepX < threshold, for stepX >= 0 and a walk
// that does not wrap.
inline int32_t countBelowRising(Position32 pos, Position32 stepX, Position32 last, int32_t n,
                                Position32 threshold) {
    if (pos >= threshold) return 0;
    if (last < threshold) return n;
    // The first i at or above threshold: ceil(d / stepX), d > 0, stepX > 0.
    const uint64_t d = static_cast<uint64_t>(threshold) - static_cast<uint64_t>(pos);
    return static_cast<int32_t>((d - 1) / static_cast<uint64_t>(stepX) + 1);
}

// Pixels i in [0, n) with pos + i stepX >= threshold, for stepX < 0 and a walk
// that does not wrap.
inline int32_t countAtOrAboveFalling(Position32 pos, Position32 stepX, Position32 last, int32_t n,
                                     Position32 threshold) {
    if (pos < threshold) return 0;
    if (last >= threshold) return n;
    // The first i below threshold: floor(d / |stepX|) + 1, d >= 0.
    const uint64_t d = static_cast<uint64_t>(pos) - static_cast<uint64_t>(threshold);
    const uint64_t magnitude = 0u - static_cast<uint64_t>(stepX);
    return static_cast<int32_t>(d / magnitude + 1);
}

}  // namespace detail

// The class runs of the n pixels (n >= 1) of a walk from pos to last that does
// not wrap (lastPositionOfWalk said so).
inline SpanClassRuns splitSpanByClass(Position32 pos, Position32 stepX, Position32 last,
                                      int32_t n) {
    constexpr Position32 kInner = kInnerOvershootStart;
    if (stepX >= 0) {
        const int32_t outer = detail::countBelowRising(pos, stepX, last, n, 0);
        const int32_t belowInner = detail::countBelowRising(pos, stepX, last, n, kInner);
        return SpanClassRuns{outer, belowInner - outer, n - belowInner};
    }
    const int32_t inner = detail::countAtOrAboveFalling(pos, stepX, last, n, kInner);
    const int32_t notOuter = detail::countAtOrAboveFalling(pos, stepX, last, n, 0);
    return SpanClassRuns{n - notOuter, notOuter - inner, inner};
}

}  // namespace bevel
