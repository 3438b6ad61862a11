// Calls before any successful set-up.  Its own program, so that no earlier
// test has bound a target.
#include <gtest/gtest.h>

#include "support/canvas.h"

using namespace bevel_test;

TEST(Unbound, FillsFailWithNotSetUpUntilATargetIsBound) {
    EXPECT_EQ(BevelGetVersion(), 65536);
    EXPECT_EQ(BevelGetError(), BEVEL_OK);

    const int32_t tri[6] = {0, 0, fx(4), 0, 0, fx(4)};
    const int32_t quad[8] = {0, 0, fx(4), 0, fx(4), fx(4), 0, fx(4)};
    EXPECT_EQ(BevelFillTriangle(tri, 1, 0), -1);
    EXPECT_EQ(BevelGetError(), BEVEL_ERR_NOT_SET_UP);
    EXPECT_EQ(BevelClearError(), 0);
    EXPECT_EQ(BevelFillQuad(quad, 1, 0), -1);
    EXPECT_EQ(BevelGetError(), BEVEL_ERR_NOT_SET_UP);

    // Not set up wins over a null points pointer.
    EXPECT_EQ(BevelFillQuad(nullptr, 1, 0), -1);
    EXPECT_EQ(BevelGetError(), BEVEL_ERR_NOT_SET_UP);

    // A failed set-up binds nothing.
    Canvas canvas(4, 4);
    const BevelBitmapInfoHeader bad = makeHeader(4, 4, 1, 24);
    EXPECT_EQ(BevelSetTarget(&bad, canvas.pixel(0, 0), 0, 0, 0), -1);
    EXPECT_EQ(BevelGetError(), BEVEL_ERR_BAD_BITMAP);
    EXPECT_EQ(BevelFillQuad(quad, 1, 0), -1);
    EXPECT_EQ(BevelGetError(), BEVEL_ERR_NOT_SET_UP);

    ASSERT_EQ(canvas.bind(), 0);
    EXPECT_EQ(BevelFillQuad(quad, 1, 0), 0);
    EXPECT_TRUE(canvas.written(0, 0));
}
