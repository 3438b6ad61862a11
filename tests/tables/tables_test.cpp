#include <gtest/gtest.h>

#include "tables/tables.h"

TEST(Tables, Placeholder) { EXPECT_EQ(bevel::tables::kIntensityCurve[8192], 128); }
