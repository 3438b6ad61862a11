// Splitting a span into runs of one position class.
#include "raster/span_classes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Checks the division of a span into outer, inside and inner pixels against a table of hand-worked
// walks. Each row first goes through lastPositionOfWalk, which reports whether the walk stays
// within 64 bits. Only then does the last position it gives feed splitSpanByClass, whose three
// counts are compared with the row.
constexpr int64_t kOne = int64_t{1} << 32;  // one position in Position32 units

// Rows fill the fields by position. Where withoutWrap is true, the three counts add up to n.
struct Case {
    const char* what;
    int64_t pos, stepX;
    int32_t n;
    bool withoutWrap;  // false: the walk wraps, and the span goes pixel by pixel
    int32_t outer, inside, inner;
};

TEST(SpanClasses, RunLengthsFollowTheClassOfEveryPixel) {
    const Case cases[] = {
        // -1.5, -1, -0.5 are outer (p < 0); 0, 0.5, 1 inside.
        {"rising across the outer line", -3 * kOne / 2, kOne / 2, 6, true, 3, 3, 0},
        // 1023.5 and 1023.75 inside, 1024 and 1024.25 inner.
        {"rising across the inner line", 1023 * kOne + kOne / 2, kOne / 4, 4, true, 0, 2, 2},
        {"rising through the whole band", -kOne, 600 * kOne, 4, true, 1, 1, 2},
        // 1024 is inner, 1023 and 1022 inside.
        {"falling across the inner line", 1024 * kOne, -kOne, 3, true, 0, 2, 1},
        // 0.5, 0 inside; -0.5 (p = -1) and -1 outer.
        {"falling across the outer line", kOne / 2, -kOne / 2, 4, true, 2, 2, 0},
        {"falling through the whole band", 2000 * kOne, -700 * kOne, 5, true, 2, 1, 2},
        {"constant outer", -1, 0, 9, true, 9, 0, 0},
        {"constant inside at 0", 0, 0, 9, true, 0, 9, 0},
        {"constant inner", kOne * 1024, 0, 9, true, 0, 0, 9},
        {"just below the inner line", kOne * 1024 - 1, 0, 2, true, 0, 2, 0},
        {"one pixel", -5, 1000, 1, true, 1, 0, 0},
        {"the last step reaches INT64_MAX", INT64_MAX - 3 * kOne, kOne, 4, true, 0, 0, 4},
        {"the walk wraps past INT64_MAX", INT64_MAX - 10, 100, 2, false, 0, 0, 0},
        {"the walk wraps past INT64_MIN", INT64_MIN + 10, -100, 2, false, 0, 0, 0},
        {"the step count overflows", 0, INT64_MAX / 2, 4, false, 0, 0, 0},
        {"a step of INT64_MIN from 0", 0, INT64_MIN, 2, true, 1, 1, 0},
    };
    for (const Case& c : cases) {
        bevel::Position32 last;
        // Only n - 1 steps count: four pixels from INT64_MAX - 3 * kOne at step kOne end exactly
        // on INT64_MAX without wrapping.
        const bool withoutWrap = bevel::lastPositionOfWalk(c.pos, c.stepX, c.n, last);
        EXPECT_EQ(withoutWrap, c.withoutWrap) << c.what;
        // A wrapping row has no runs to compare, so its zero counts are never read.
        if (!withoutWrap) continue;
        // Counts go by class, not walk order: 2000, 1300, 600, -100, -800 gives outer 2, inside 1,
        // inner 2, though the inner pixels come first.
        const bevel::SpanClassRuns r = bevel::splitSpanByClass(c.pos, c.stepX, last, c.n);
        EXPECT_EQ(r.outer, c.outer) << c.what;
        EXPECT_EQ(r.inside, c.inside) << c.what;
        EXPECT_EQ(r.inner, c.inner) << c.what;
    }
}

}  // namespace
